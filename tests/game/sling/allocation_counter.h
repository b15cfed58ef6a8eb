#pragma once
// Counts heap allocations made through operator new while a counter is alive, for
// tests of code that promises to allocate nothing per frame. The test binary replaces
// the global operator new and delete (allocation_counter.cpp); outside a counter they
// behave exactly like the standard ones.
#include <cstddef>

namespace testing_alloc {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    // Allocations since this counter was made.
    std::size_t count() const;

private:
    std::size_t start_;
};

}  // namespace testing_alloc
