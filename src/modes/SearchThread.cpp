/*
 * Wraps the solver's runner in the SearchThread interface, so callers hold a search without
 * knowing the runner.
 */
#include "modes/SearchThread.h"

#include "platform/System.h"
#include "solver/SearchRunner.h"

namespace {

class RunnerThread : public SearchThread {
  public:
    // The priority callback is handed over before Start, so it is in place when the search begins,
    // and the search is under way once the object exists.
    explicit RunnerThread(const GameSession& game)
        : runner_([] { plat::TheSystem().LowerThisThreadsPriority(); }) {
        runner_.Start(game);
    }
    solver::FoundGame Best() const override { return runner_.Best(); }
    bool Running() const override { return runner_.Running(); }
    void RequestStop() override { runner_.RequestStop(); }

  private:
    // Its destructor stops the search and joins the thread.
    solver::SearchRunner runner_;
};

}  // namespace

std::unique_ptr<SearchThread> StartSearchThread(const GameSession& game) {
    return std::make_unique<RunnerThread>(game);
}
