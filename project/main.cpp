// The program's entry point.
#include "PROJECT.h"

int main(int argc, char** argv)
{
    return PR_main(argc, argv);
}
