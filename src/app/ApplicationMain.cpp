// Process entry.
#include <cstdio>

int main()
{
    std::puts("The Marrowick");
    return 0;
}
