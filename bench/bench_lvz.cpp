#include "bench.h"

#include <cstdio>

void benchFaisceauLvz()
{
    std::printf("benchFaisceauLvz: not measured yet\n");
}
