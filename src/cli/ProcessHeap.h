#pragma once
// The extrato tool reads bank files of many megabytes in a short-lived process. On the
// virtual machines it runs on, every first touch of a 4 KiB page of memory traps into
// the host and costs about as much as reading a few kilobytes of the file, so a large
// statement spends more time in page faults than in reading. growHeapInLargeSteps()
// makes the C library grow the heap in one large step and asks the kernel to back it
// with 2 MiB pages where it offers them (transparent huge pages in "madvise" mode):
// a few hundred faults fewer for a 10,000-transaction statement. Nothing changes
// where huge pages are off; untouched parts of the step cost no memory.
void growHeapInLargeSteps();
