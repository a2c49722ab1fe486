#pragma once

#include "word_source.h"

#include <QSqlQuery>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace kodrevina {

Q_DECLARE_LOGGING_CATEGORY(lcDictionary)

// The player's message for a file that cannot be played with: it names the file and says why.
QString unusableDictionaryMessage(const QString &path, const QString &reason);

// The dictionary file read through SQLite: one table per word length, named by the length,
// a text column Reci. The file is opened read-only and is never written or created.
class SqlDictionary final : public WordSource {
public:
    static constexpr int firstDrawLength = 8;
    static constexpr int lastDrawLength = 12;

    // Opens the file and checks that every table a game draws from holds a word; throws
    // WordSourceError (failed) naming the file and what is wrong with it.
    static std::unique_ptr<SqlDictionary> open(const QString &path);

    ~SqlDictionary() override;
    SqlDictionary(const SqlDictionary &) = delete;
    SqlDictionary &operator=(const SqlDictionary &) = delete;

    int count(int length) override;
    std::string wordAt(int length, int k) override;
    bool contains(std::string_view candidate) override;

    QString path() const { return path_; }

private:
    SqlDictionary(QString path, QString connectionName);
    void check();
    [[noreturn]] void fail(const QString &reason, const QString &detail = {}) const;
    // How the words of one length are looked up: from memory when the table is small, else
    // by the prepared query; neither when there is no such table (or no Reci column).
    struct Membership {
        std::optional<std::unordered_set<std::string>> words; // upper-cased
        std::optional<QSqlQuery> query;
    };
    Membership &membership(int length);

    QString path_;
    QString connectionName_;
    QStringList tables_;
    std::array<int, lastDrawLength + 1> counts_{};
    std::map<int, QSqlQuery> drawQueries_;
    std::map<int, Membership> membership_;
};

} // namespace kodrevina
