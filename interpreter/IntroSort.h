// The unstable introspective sort that orders the search results: its order for equal elements is
// part of the results' meaning, so it is written out here instead of left to the standard library.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace introsort {

/// Ranges of at most this many elements are left to the final insertion sort.
inline constexpr std::ptrdiff_t InsertionThreshold = 16;

/// Integer part of the base-2 logarithm of n (n > 0).
inline int floorLog2(std::ptrdiff_t n) {
  int log = 0;
  while (n > 1) {
    n >>= 1;
    ++log;
  }
  return log;
}

/// Swaps the median of a, b and c into result.
template <class It, class Less>
void moveMedianToFirst(It result, It a, It b, It c, Less& less) {
  using std::iter_swap;
  if (less(*a, *b)) {
    if (less(*b, *c))
      iter_swap(result, b);
    else if (less(*a, *c))
      iter_swap(result, c);
    else
      iter_swap(result, a);
  } else if (less(*a, *c)) {
    iter_swap(result, a);
  } else if (less(*b, *c)) {
    iter_swap(result, c);
  } else {
    iter_swap(result, b);
  }
}

/// Partitions [first, last) around *pivot; the scans need no bound checks because the median
/// selection put elements on both sides that stop them.
template <class It, class Less>
It unguardedPartition(It first, It last, It pivot, Less& less) {
  while (true) {
    while (less(*first, *pivot)) ++first;
    --last;
    while (less(*pivot, *last)) --last;
    if (!(first < last)) return first;
    std::iter_swap(first, last);
    ++first;
  }
}

template <class It, class Less>
void siftDown(It first, std::ptrdiff_t hole, std::ptrdiff_t length, Less& less) {
  while (true) {
    std::ptrdiff_t child = 2 * hole + 1;
    if (child >= length) return;
    if (child + 1 < length && less(first[child], first[child + 1])) ++child;
    if (!less(first[hole], first[child])) return;
    std::iter_swap(first + hole, first + child);
    hole = child;
  }
}

template <class It, class Less>
void heapSort(It first, It last, Less& less) {
  const std::ptrdiff_t length = last - first;
  for (std::ptrdiff_t parent = length / 2; parent-- > 0;) siftDown(first, parent, length, less);
  for (std::ptrdiff_t end = length - 1; end > 0; --end) {
    std::iter_swap(first, first + end);
    siftDown(first, 0, end, less);
  }
}

/// Moves *last left past the elements it comes strictly before; an element that does not come
/// before it stops the move, so equal elements keep their order.
template <class It, class Less>
void unguardedLinearInsert(It last, Less& less) {
  auto value = std::move(*last);
  It next = last;
  --next;
  while (less(value, *next)) {
    *last = std::move(*next);
    last = next;
    --next;
  }
  *last = std::move(value);
}

template <class It, class Less>
void insertionSort(It first, It last, Less& less) {
  if (first == last) return;
  for (It i = first + 1; i != last; ++i) {
    if (less(*i, *first)) {
      auto value = std::move(*i);
      std::move_backward(first, i, i + 1);
      *first = std::move(value);
    } else {
      unguardedLinearInsert(i, less);
    }
  }
}

template <class It, class Less>
void introsortLoop(It first, It last, int depthBudget, Less& less) {
  while (last - first > InsertionThreshold) {
    if (depthBudget == 0) {
      heapSort(first, last, less);
      return;
    }
    --depthBudget;
    It middle = first + (last - first) / 2;
    moveMedianToFirst(first, first + 1, middle, last - 1, less);
    It cut = unguardedPartition(first + 1, last, first, less);
    // The depth budget bounds this recursion by twice the logarithm of the length.
    introsortLoop(cut, last, depthBudget, less);
    last = cut;
  }
}

/// Sorts [first, last) so that less(a, b) puts a before b. Unstable beyond 16 elements; up to 16
/// elements equal ones keep their order.
template <class It, class Less>
void sort(It first, It last, Less less) {
  const std::ptrdiff_t length = last - first;
  if (length < 2) return;
  introsortLoop(first, last, 2 * floorLog2(length), less);
  if (length > InsertionThreshold) {
    insertionSort(first, first + InsertionThreshold, less);
    for (It i = first + InsertionThreshold; i != last; ++i) unguardedLinearInsert(i, less);
  } else {
    insertionSort(first, last, less);
  }
}

/// The position before sort() of the element that it puts first among `n` equal elements. Each
/// round of the loop on [0, L) swaps the middle element L / 2 to the front, the median of three
/// equal elements; the partition then swaps t with L - t for every t from 1 below the cut at
/// L - L / 2, where the loop goes on; the part right of the cut, and the final insertion sort of
/// equal elements, leave the front alone. `Count` is an unsigned integer of any size with `+`,
/// `+=`, `-`, the comparisons, halved() and isOdd(): n can be beyond any machine word.
template <class Count>
Count firstOfEqual(const Count& n) {
  const Count threshold(InsertionThreshold);
  // Each round's length from the next one's: it halves, rounded up, so its parity is all that
  // is lost.
  std::vector<bool> oddLengths;
  Count length = n;
  while (threshold < length) {
    oddLengths.push_back(length.isOdd());
    length = length - length.halved();
  }
  // Back from the last round: the front came from the middle, any other position p in the left
  // part from L - p. The position is thus the lengths summed with alternating signs, the last
  // round's halved; the two signs are summed apart, so that every step adds a length alone
  // instead of rewriting a number as long as the first.
  Count added(0);
  Count subtracted(0);
  bool adds = oddLengths.size() % 2 == 1;
  for (auto odd = oddLengths.rbegin(); odd != oddLengths.rend(); ++odd) {
    length = length + length;
    if (*odd) length = length - Count(1);
    (adds ? added : subtracted) += odd == oddLengths.rbegin() ? length.halved() : length;
    adds = !adds;
  }
  return added - subtracted;
}

}  // namespace introsort
