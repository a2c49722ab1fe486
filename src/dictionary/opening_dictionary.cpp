/*
 * Starts opening the dictionary at construction and keeps the outcome, an open dictionary or an
 * exception, from the first wait().
 */
#include "opening_dictionary.h"

#include <system_error>

namespace kodrevina {

OpeningDictionary::OpeningDictionary(const QByteArray &path)
{
    const auto open = [path] { return SqlDictionary::openEncoded(path); };
    try {
        opening_ = std::async(std::launch::async, open);
    } catch (const std::system_error &) {
        opening_ = std::async(std::launch::deferred, open);
    }
}

SqlDictionary &OpeningDictionary::wait()
{
    // A future's get() works only once, so later calls must skip it and use the kept outcome.
    if (!dictionary_ && !failure_) {
        try {
            dictionary_ = opening_.get();
        } catch (...) {
            failure_ = std::current_exception();
        }
    }
    if (failure_)
        std::rethrow_exception(failure_);
    return *dictionary_;
}

} // namespace kodrevina
