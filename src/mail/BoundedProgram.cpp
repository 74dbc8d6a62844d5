// The programs a send waits for (the password command, the sendmail program,
// xdg-email), each given the send's time limit.

#include <cstring>

#include "mail/MailBackends.h"
#include "platform/System.h"

namespace mail {

namespace {

// Zeroes the bytes through a volatile pointer, so that the compiler keeps
// the stores although nothing reads the bytes afterwards (what
// explicit_bzero does, on every system).
void Wipe(char* bytes, std::size_t count) {
    volatile char* p = bytes;
    for (std::size_t i = 0; i < count; ++i)
        p[i] = 0;
}

}  // namespace

plat::ProgramResult RunBoundedProgram(const std::vector<std::string>& argv,
                                      std::chrono::milliseconds limit, const std::string* input,
                                      OutputBuffer* output) {
    plat::Program program(argv);
    program.input = input;
    if (output)
        program.output = [output](const char* bytes, std::size_t count) {
            output->Append(bytes, count);
        };
    program.limit = limit;
    return plat::TheSystem().RunProgram(program);
}

void OutputBuffer::Append(const char* bytes, std::size_t count) {
    // length_ never exceeds kCapacity, so this cannot wrap. With 3 bytes of room and 5 offered,
    // the first 3 are kept and the rest dropped.
    const std::size_t room = kCapacity - length_;
    const std::size_t n = std::min(room, count);
    std::memcpy(bytes_.data() + length_, bytes, n);
    length_ += n;
}

void OutputBuffer::KeepFirstLine() {
    std::size_t end = 0;
    while (end < length_ && bytes_[end] != '\r' && bytes_[end] != '\n')
        ++end;
    Wipe(bytes_.data() + end, length_ - end);
    length_ = end;
}

OutputBuffer::~OutputBuffer() {
    Wipe(bytes_.data(), bytes_.size());
}

}  // namespace mail
