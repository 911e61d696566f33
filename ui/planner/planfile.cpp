#include "ui/planner/planfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString shownName(const QString& path) { return QStringLiteral("«%1»").arg(QFileInfo(path).fileName()); }

// Qt's own error strings are English; the user is told the cause in Italian
// where it is a common one.
QString cause(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::PermissionsError: return QStringLiteral("mancano i permessi");
    case QFileDevice::ResourceError: return QStringLiteral("il disco è pieno o non risponde");
    case QFileDevice::WriteError: return QStringLiteral("la scrittura non è riuscita: forse il disco è pieno");
    case QFileDevice::ReadError: return QStringLiteral("la lettura non è riuscita");
    default: return QStringLiteral("il sistema non lo permette");
    }
}

// The core says "Il file non si può aprire…"; the window says which file.
QString namingTheFile(const QString& path, const std::string& error)
{
    const QString text = QString::fromStdString(error);
    const QString file = QStringLiteral("Il file ");
    if (text.startsWith(file))
        return file + shownName(path) + QLatin1Char(' ') + text.mid(file.size());
    return shownName(path) + QStringLiteral(": ") + text;
}

PlanFileRead refused(const QString& message) { return {std::nullopt, message, {}}; }

QString tooBig(const QString& path)
{
    return QStringLiteral("Il file %1 non si può aprire: è troppo grande per un progetto (al massimo %2 MB).")
        .arg(shownName(path))
        .arg(maxFileBytes >> 20);
}

}  // namespace

PlanFileRead readPlanFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return refused(QStringLiteral("Il file %1 non esiste.").arg(shownName(path)));
    if (info.isDir())
        return refused(QStringLiteral("%1 è una cartella, non un progetto.").arg(shownName(path)));
    if (!info.isFile())
        return refused(QStringLiteral("%1 non è un file ordinario.").arg(shownName(path)));
    if (info.size() > static_cast<qint64>(maxFileBytes))
        return refused(tooBig(path));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("Il file %1 non si può leggere: %2.").arg(shownName(path), cause(file.error())));
    // A file may grow between the look at its size and the reading.
    const QByteArray bytes = file.read(static_cast<qint64>(maxFileBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(QStringLiteral("Il file %1 non si può leggere: %2.").arg(shownName(path), cause(file.error())));
    if (bytes.size() > static_cast<qsizetype>(maxFileBytes))
        return refused(tooBig(path));

    PlanParse parsed = parsePlan(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!parsed.plan)
        return refused(namingTheFile(path, parsed.error));
    PlanFileRead out{std::move(parsed.plan), {}, {}};
    for (const std::string& notice : parsed.notices)
        out.notices << QString::fromStdString(notice);
    return out;
}

QString saveWhole(const QString& path, QByteArrayView bytes, const QString& what)
{
    const auto failed = [&](QFileDevice::FileError error) {
        return QStringLiteral("%1 non si può salvare in %2: %3.").arg(what, shownName(path), cause(error));
    };
    if (QFileInfo(path).isDir())
        return QStringLiteral("%1 non si può salvare: %2 è una cartella.").arg(what, shownName(path));
    QSaveFile file(path);
    // Unbuffered, so that a short write is seen here: the buffered device
    // takes a partial flush on a full disk for success, and commit() would
    // then rename a cut file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // The new file is made beside the old one, so its folder decides.
        const QFileInfo folder(QFileInfo(path).absolutePath());
        if (!folder.isDir())
            return QStringLiteral("%1 non si può salvare in %2: la cartella non esiste.").arg(what, shownName(path));
        if (!folder.isWritable())
            return QStringLiteral("%1 non si può salvare in %2: mancano i permessi per scrivere nella cartella.")
                .arg(what, shownName(path));
        return failed(file.error());
    }
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const auto error = file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error();
        file.cancelWriting();
        return failed(error);
    }
    if (!file.commit())
        return failed(file.error());
    return {};
}

QString writePlanFile(const QString& path, const Plan& plan)
{
    const std::string text = serializePlan(plan);
    return saveWhole(path, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
                     QStringLiteral("Il progetto"));
}

QString withExtension(const QString& path, const QString& extension)
{
    if (path.isEmpty() || QFileInfo(path).fileName().endsWith(extension, Qt::CaseInsensitive))
        return path;
    return path + extension;
}

QString withPlanExtension(const QString& path)
{
    return withExtension(path, QString::fromUtf8(planFileExtension.data(),
                                                 static_cast<qsizetype>(planFileExtension.size())));
}
