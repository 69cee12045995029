#include "ReadCommand.h"
#include "StandardDescriptors.h"

#include <cstdio>

namespace {

void write(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char* argv[])
{
    claimStandardDescriptors();
    const Streams streams{[](std::string_view text) { write(stdout, text); },
                          [](std::string_view text) { write(stderr, text); }};
    return runReadCommand(argv[0], {argv + 1, argv + argc}, streams);
}
