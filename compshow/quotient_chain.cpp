// The division chain in a function of its own, which keeps it in registers.
#include "quotient_chain.h"

namespace rtl {

[[gnu::noinline]] int QuotientChain(Quotient q, uint64_t bound,
                                    Quotient (&quotients)[StoredQuotients]) {
  int count = 0;
  // A quotient of 2^64 or more has at least 19 after it, so it is never one
  // of those kept: that part of the chain only counts.
  for (; q.E >= 64; q = TenthOf(q)) ++count;
  for (; q.E >= 0 || (q.E == -1 && q.M > bound); q = TenthOf(q)) {
    quotients[count % StoredQuotients] = q;
    ++count;
  }
  return count;
}

}  // namespace rtl
