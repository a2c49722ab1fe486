#include "dictionary.h"

#include "solver.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace kodrevina {

std::unique_ptr<Dictionary> Dictionary::open(const std::string &path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error)
        absolute = path;
    return std::unique_ptr<Dictionary>(new Dictionary(absolute.lexically_normal().native()));
}

int Dictionary::count(int length)
{
    if (length < firstDrawLength || length > lastDrawLength)
        return 0;
    loader_.waitOpened();
    if (const dictionary::LengthWords *words = loader_.ifRead(length))
        return static_cast<int>(words->count());
    if (const auto sealed = loader_.sealedDraw())
        return static_cast<int>(sealed->count(length));
    return static_cast<int>(loader_.wait(length).count());
}

std::string Dictionary::wordAt(int length, int k)
{
    if (length < firstDrawLength || length > lastDrawLength || k < 0)
        throw WordSourceError(WordSourceError::Reason::noSuchWord, path(), length).withOther(std::to_string(k));
    loader_.waitOpened();
    if (!loader_.ifRead(length)) {
        // Where the table's rows cannot give the word, its reading says why.
        if (const auto sealed = loader_.sealedDraw(); sealed && static_cast<std::size_t>(k) < sealed->count(length)) {
            if (std::optional<std::string> word = sealed->wordAt(length, static_cast<std::size_t>(k)))
                return std::move(*word);
        }
    }
    const dictionary::LengthWords &words = loader_.wait(length);
    if (static_cast<std::size_t>(k) >= words.count())
        throw WordSourceError(WordSourceError::Reason::noSuchWord, path(), length).withOther(std::to_string(k));
    return std::string(words.wordAt(static_cast<std::size_t>(k)));
}

bool Dictionary::contains(std::string_view candidate)
{
    if (candidate.size() < static_cast<std::size_t>(schema::firstLength) || candidate.size() > static_cast<std::size_t>(lastDrawLength))
        return false;
    return loader_.wait(static_cast<int>(candidate.size())).contains(candidate);
}

std::shared_ptr<const Solver> Dictionary::makeSolver()
{
    std::vector<std::string_view> words;
    std::size_t total = 0;
    for (int n = schema::firstLength; n <= schema::lastLength; ++n)
        total += loader_.wait(n).count();
    words.reserve(total);
    for (int n = schema::firstLength; n <= schema::lastLength; ++n) {
        const dictionary::LengthWords &length = loader_.wait(n);
        for (std::size_t k = 0; k < length.count(); ++k)
            words.push_back(length.wordAt(k));
    }
    return std::make_shared<const Solver>(std::span<const std::string_view>(words));
}

} // namespace kodrevina
