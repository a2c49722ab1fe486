#include "dictionary_writer.h"

#include "schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVariant>

#include <atomic>
#include <filesystem>
#include <set>
#include <system_error>

namespace kodrevina {

namespace {

QString connectionName()
{
    static std::atomic<int> serial{0};
    return QStringLiteral("kodrevina-writer-%1").arg(serial++);
}

std::optional<QString> fillDatabase(QSqlDatabase &db, const std::array<std::set<QString>, DictionaryWriter::maxLength + 1> &byLength)
{
    QSqlQuery query(db);
    auto run = [&](const QString &sql) -> std::optional<QString> {
        if (query.exec(sql))
            return std::nullopt;
        return QStringLiteral("%1: %2").arg(sql, query.lastError().text());
    };
    for (const char *pragma : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA page_size = 4096"}) {
        if (auto error = run(QString::fromLatin1(pragma)))
            return error;
    }
    if (!db.transaction())
        return db.lastError().text();
    for (int n = DictionaryWriter::minLength; n <= DictionaryWriter::maxLength; ++n) {
        const QString table = schema::tableName(n);
        if (auto error = run(QStringLiteral("CREATE TABLE %1 (Reci TEXT NOT NULL)").arg(table)))
            return error;
        QSqlQuery insert(db);
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 (Reci) VALUES (?)").arg(table)))
            return insert.lastError().text();
        for (const QString &word : byLength[n]) {
            insert.bindValue(0, word);
            if (!insert.exec())
                return insert.lastError().text();
        }
        // The draw walks the drawable words in order; the lookup compares upper-cased words.
        if (auto error = run(QStringLiteral("CREATE INDEX \"draw_%1\" ON %2 (Reci) WHERE %3").arg(n).arg(table, schema::drawable)))
            return error;
        if (auto error = run(QStringLiteral("CREATE INDEX \"upper_%1\" ON %2 (upper(Reci))").arg(n).arg(table)))
            return error;
    }
    if (!db.commit())
        return db.lastError().text();
    return run(QStringLiteral("ANALYZE"));
}

} // namespace

std::optional<QString> DictionaryWriter::write(const QString &path, const QStringList &words, Counts *counts)
{
    std::array<std::set<QString>, maxLength + 1> byLength;
    for (const QString &word : words) {
        if (word.size() < minLength || word.size() > maxLength)
            return QStringLiteral("word \"%1\" is not %2 to %3 characters long").arg(word).arg(minLength).arg(maxLength);
        byLength[static_cast<std::size_t>(word.size())].insert(word);
    }

    const QFileInfo target(path);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return QStringLiteral("cannot write in %1: %2").arg(QDir::toNativeSeparators(target.absolutePath()), temporary.errorString());
    temporary.close();
    const QString temporaryPath = temporary.fileName();

    std::optional<QString> error;
    const QString name = connectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(temporaryPath);
        if (!db.isValid())
            error = QStringLiteral("the Qt SQLite driver is missing (package libqt6sql6-sqlite)");
        else if (!db.open())
            error = db.lastError().text();
        else
            error = fillDatabase(db, byLength);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (error)
        return QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(target.absoluteFilePath()), *error);

    std::error_code renameError;
    std::filesystem::rename(temporaryPath.toStdString(), target.absoluteFilePath().toStdString(), renameError);
    if (renameError)
        return QStringLiteral("cannot replace %1: %2").arg(QDir::toNativeSeparators(target.absoluteFilePath()),
                                                           QString::fromStdString(renameError.message()));
    temporary.setAutoRemove(false);
    // QTemporaryFile creates its file 0600; a dictionary is for everyone to read.
    QFile::setPermissions(target.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    if (counts) {
        counts->fill(0);
        for (int n = minLength; n <= maxLength; ++n)
            (*counts)[static_cast<std::size_t>(n)] = static_cast<int>(byLength[static_cast<std::size_t>(n)].size());
    }
    return std::nullopt;
}

} // namespace kodrevina
