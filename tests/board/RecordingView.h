/*
 * Stands in for the screen, the sound and the clock: each call is stored as a line of text in
 * place of being carried out. Tests compare whole lines, so the words, the single spaces and the
 * order of the numbers are part of what they check.
 */
#pragma once

#include <string>
#include <vector>

#include "play/BoardView.h"

// Records every seam call as a line of text, in order.
class RecordingView : public BoardView {
  public:
    // Public so that a test can clear it between clicks.
    std::vector<std::string> calls;

    void AnimateSelection(int value, int direction) override {
        calls.push_back("AnimateSelection " + std::to_string(value) + " " +
                        std::to_string(direction));
    }
    void DrawCellFrame(int column, int row, int colour, int frame, int direction) override {
        calls.push_back("DrawCellFrame " + std::to_string(column) + " " + std::to_string(row) +
                        " " + std::to_string(colour) + " " + std::to_string(frame) + " " +
                        std::to_string(direction));
    }
    // Returns at once, so long animations cost the tests no waiting time.
    void Sleep(int milliseconds) override {
        calls.push_back("Sleep " + std::to_string(milliseconds));
    }
    void DrawBoard() override { calls.push_back("DrawBoard"); }
    void DrawScorePanel(PanelMode mode) override {
        calls.push_back("DrawScorePanel " + std::to_string(mode));
    }
    void DrawGoalsButton() override { calls.push_back("DrawGoalsButton"); }
    void PlaySound(const std::string& name) override { calls.push_back("PlaySound " + name); }
    void RestoreCursor() override { calls.push_back("RestoreCursor"); }

    // Calls whose text starts with `prefix`.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& call : calls) {
            // Searching backwards from position 0 can only match at the start, which makes this a
            // prefix test.
            if (call.rfind(prefix, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }
    // The calls that are not animation frames or waits.
    std::vector<std::string> Steps() const {
        std::vector<std::string> found;
        for (const auto& call : calls) {
            if (call.rfind("DrawCellFrame", 0) != 0 && call.rfind("Sleep", 0) != 0) {
                found.push_back(call);
            }
        }
        return found;
    }
};
