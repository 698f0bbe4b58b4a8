#pragma once

// Heap allocations of the whole process so far, counted by the replaced operator new and (with glibc) malloc,
// calloc and realloc of CountedAllocations.cpp; a benchmark that links that file reads how many a frame makes
// after warm-up.
long long countedAllocations();
