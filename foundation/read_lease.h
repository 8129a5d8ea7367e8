// Read leases: the system holds back any program that opens a file for
// writing (or truncates it) until the holder of a read lease on the file has
// let go, and tells the holder first. A program that must keep the bytes of
// a file it read can so make its copy only when a writer comes, instead of
// copying every file it reads.
#pragma once

#include <memory>

namespace marvik {

// What holds a lease: told on the suite's lease thread when a writer of a
// leased file waits (any of its leases; it asks lease_broken of each).
class LeaseHolder {
public:
    virtual ~LeaseHolder() = default;
    virtual void writer_waits() = 0;
};

// Takes a read lease on `fd` (a file opened for reading only) for `holder`.
// False when the system gives none: a file of another user, a file system
// without leases, a file open for writing now, no lease thread. The writer
// waits until let_go_lease, or the system's lease-break time (45 s unless
// set otherwise) passes.
bool take_read_lease(int fd, const std::weak_ptr<LeaseHolder>& holder);

// Whether a writer waits for the lease on `fd`.
bool lease_broken(int fd);

// Lets the writers of `fd`'s file go on.
void let_go_lease(int fd);

}  // namespace marvik
