#include "ReadCommand.h"
#include "StandardStreamsPosix.h"

int main(int argc, char* argv[])
{
    reportBrokenPipes();
    const Streams streams{writeOutput, writeError};
    return runReadCommand(argv[0], {argv + 1, argv + argc}, streams);
}
