/*
 * Offers a fixed list of example earthquakes, finds each one's folder among the data folders, and
 * lists the record files a folder holds.
 */
#include "core/sismo/exemples.h"

#include "core/model/donnees.h"

#include <QDir>
#include <QFileInfo>

namespace vellaro {

const std::vector<ExempleSismo>& exemplesSismogrammes()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<ExempleSismo> exemples{
        {QStringLiteral("sismogrammes/halmahera-2003"), QStringLiteral("Halmahera (Indonésie), 5 mai 2003")},
        {QStringLiteral("sismogrammes/honshu-2012"), QStringLiteral("Sud de Honshu (Japon), 1er janvier 2012")},
    };
    return exemples;
}

QString dossierExemple(const ExempleSismo& exemple)
{
    // The first data folder holding the example wins; a plain file of that name is passed over.
    for (const QString& d : dossiersDonnees())
        if (const QFileInfo info(QDir(d).filePath(exemple.dossier)); info.isDir())
            return info.absoluteFilePath();
    return {};
}

QStringList motifsSismogrammes()
{
    return {QStringLiteral("*.sac"), QStringLiteral("*.SAC"), QStringLiteral("*.mseed"),
            QStringLiteral("*.miniseed"), QStringLiteral("*.msd")};
}

QStringList fichiersSismogrammes(const QString& dossier)
{
    // QDir takes an empty path for the working folder.
    const QDir d(dossier);
    QStringList noms;
    // Without QDir::CaseSensitive the patterns ignore case, and a file matching two is listed
    // once.
    for (const QString& n : d.entryList(motifsSismogrammes(), QDir::Files, QDir::Name))
        noms << d.filePath(n);
    return noms;
}

} // namespace vellaro
