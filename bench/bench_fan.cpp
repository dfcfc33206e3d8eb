#include "bench.h"

#include <cstdio>

void benchFaisceauPrincipal()
{
    std::printf("benchFaisceauPrincipal: not measured yet\n");
}
