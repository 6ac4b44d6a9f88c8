#pragma once
// The extrato tool reads bank files of many megabytes in a short-lived process. On the
// virtual machines it runs on, every first touch of a 4 KiB page of memory traps into
// the host and costs about as much as reading a few kilobytes of the file, so a large
// statement spent more time in page faults than in reading. growHeapInLargeSteps()
// makes the C library take every block from one heap, reserved at once with a
// gigabyte of address space to grow into, and asks the kernel to back that heap with
// 2 MiB pages where it offers them (transparent huge pages in "madvise" mode). Untouched
// address space costs no memory; where huge pages are off nothing changes but the
// number of system calls; where the reservation is refused the library's defaults
// stay.
void growHeapInLargeSteps();
