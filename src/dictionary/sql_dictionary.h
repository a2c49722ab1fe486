#pragma once

#include "word_source.h"

#include <QSqlQuery>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace kodrevina {

// Why a dictionary file cannot be played with.
struct DictionaryProblem {
    QString path;
    QString reason; // in the player's language, one sentence

    QString message() const;
};

// The dictionary file read through SQLite: one table per word length, named by the length,
// a text column Reci. The file is opened read-only and is never written or created.
class SqlDictionary final : public WordSource {
public:
    static constexpr int firstDrawLength = 8;
    static constexpr int lastDrawLength = 12;

    // Opens the file and checks that every table a game draws from holds a word.
    static std::unique_ptr<SqlDictionary> open(const QString &path, DictionaryProblem *problem);

    ~SqlDictionary() override;
    SqlDictionary(const SqlDictionary &) = delete;
    SqlDictionary &operator=(const SqlDictionary &) = delete;

    int count(int length) override;
    std::string wordAt(int length, int k) override;
    bool contains(const std::string &candidate) override;

    QString path() const { return path_; }

private:
    SqlDictionary(QString path, QString connectionName);
    std::optional<QString> check();
    // How the words of one length are looked up: from memory when the table is small, else
    // by the prepared query; neither when there is no such table (or no Reci column).
    struct Membership {
        std::optional<std::unordered_set<std::string>> words; // upper-cased
        std::optional<QSqlQuery> query;
    };
    Membership &membership(int length);

    QString path_;
    QString connectionName_;
    std::array<int, lastDrawLength + 1> counts_{};
    std::map<int, QSqlQuery> drawQueries_;
    std::map<int, Membership> membership_;
};

} // namespace kodrevina
