/*
 * Finds data files by trying an ordered list of folders, the working folder first. The list is
 * rebuilt at each call, so a change of working folder or of the imposed fallback folders takes
 * effect at the next lookup.
 */
#include "core/model/donnees.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vellaro {

namespace {

std::optional<QStringList>& secoursImposes()
{
    static std::optional<QStringList> dossiers;
    return dossiers;
}

QStringList dossiersSecours()
{
    // An imposed empty list still counts as imposed and leaves just the working folder.
    if (secoursImposes())
        return *secoursImposes();
    // bin/../share/vellaro wherever the program was installed (PREFIX or DESTDIR alike).
    QStringList dossiers{QCoreApplication::applicationDirPath()
                         + QStringLiteral("/../share/vellaro")};
#ifdef VELLARO_DONNEES_SOURCE
    dossiers << QStringLiteral(VELLARO_DONNEES_SOURCE);
#endif
    return dossiers;
}

} // namespace

QStringList dossiersDonnees()
{
    QStringList resultat;
    for (const QString& d : QStringList{QDir::currentPath()} + dossiersSecours()) {
        const QFileInfo info(d);
        if (!info.isDir())
            continue;
        // The canonical path resolves links and "..", so a folder reached by two routes is kept
        // once, at its earliest rank.
        const QString absolu = info.canonicalFilePath();
        if (!resultat.contains(absolu))
            resultat << absolu;
    }
    return resultat;
}

QString cheminDonnees(const QString& relatif)
{
    if (relatif.isEmpty())
        return {};
    for (const QString& d : dossiersDonnees()) {
        const QFileInfo info(QDir(d).filePath(relatif));
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

QString dossierDonnees(const QStringList& fichiers)
{
    // Folder order outranks file order: an earlier folder holding just the last file wins over a
    // later one holding them all.
    for (const QString& d : dossiersDonnees()) {
        const QDir dossier(d);
        for (const QString& f : fichiers)
            if (QFileInfo(dossier.filePath(f)).isFile())
                return d;
    }
    return {};
}

void fixeDossiersSecours(std::optional<QStringList> dossiers)
{
    secoursImposes() = std::move(dossiers);
}

} // namespace vellaro
