#include "ReadCommand.h"
#include "StandardDescriptors.h"
#include "StandardStreamsPosix.h"

int main(int argc, char* argv[])
{
    claimStandardDescriptors();
    reportBrokenPipes();
    const Streams streams{writeOutput, writeError};
    return runReadCommand(argv[0], {argv + 1, argv + argc}, streams);
}
