#pragma once
// The bookkeeping of every capacitor search: candidates are offered in order, the first one whose
// error is strictly below the best so far is kept, and one that is good enough ends the search.

namespace ravelin {

class CodeSearch {
 public:
  // `first` is the first candidate the search will examine: it is kept until a better one comes,
  // so that the search has an answer even when no error is a number.
  CodeSearch(int first, double enough, double startingError = 9999999)
      : kept_(first), enough_(enough), best_(startingError) {}

  // Offers a candidate; true when the search is over.
  bool offer(int candidate, double error) {
    if (!(error < best_)) return false;
    kept_ = candidate;
    if (error < enough_) return true;
    best_ = error;
    return false;
  }

  int kept() const { return kept_; }

 private:
  int kept_;
  double enough_;
  double best_;
};

}  // namespace ravelin
