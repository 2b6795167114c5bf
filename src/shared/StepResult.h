#pragma once
// StepResult: what one step of a skip-on-error handler produced (an open database, a fetched
// QueryDef), for the steps after it. Using it when that step failed raises the step's failure
// again, so a later check reports the first cause (a database that could not be opened)
// instead of a missing object.

#include <exception>
#include <stdexcept>
#include <utility>

namespace tavrix::shared {

template <class T>
class StepResult {
  public:
    // Runs produce, which returns a T* (never null on success); a failure is kept and goes on
    // to the caller.
    template <class Make>
    void make(Make&& produce) {
        object_ = nullptr;
        try {
            object_ = std::forward<Make>(produce)();
            failure_ = nullptr;
        } catch (...) {
            failure_ = std::current_exception();
            throw;
        }
    }
    // Forgets the object (it was closed): using it afterwards raises a failure, never touches
    // freed memory.
    void reset() {
        object_ = nullptr;
        failure_ = std::make_exception_ptr(std::logic_error("the object was closed"));
    }
    T& get() const {
        if (!object_) std::rethrow_exception(failure_);
        return *object_;
    }

  private:
    T* object_ = nullptr;
    std::exception_ptr failure_;
};

}  // namespace tavrix::shared
