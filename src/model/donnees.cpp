/*
 * Finds a data file by trying folders in order; the first one holding a regular file of that name
 * wins.
 */
#include "model/donnees.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vellaro {

QString cheminDonnees(const QString& relatif)
{
    QStringList dossiers{QDir::currentPath()};
    // applicationDirPath() needs an application object, so the installed folder joins the list
    // only when one exists.
    if (QCoreApplication::instance())
        dossiers << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vellaro");
    dossiers << QStringLiteral(VELLARO_DONNEES_SOURCE);
    for (const QString& dossier : dossiers) {
        const QFileInfo info(QDir(dossier).filePath(relatif));
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

} // namespace vellaro
