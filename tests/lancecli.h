#pragma once

// Runs vellaro-cli (path given by VELLARO_CLI) and collects what it printed.

#include <QProcess>
#include <QStringList>

struct SortieCli {
    int code = -1;
    QStringList lignes; // stdout, one entry per non-empty line
    QString erreur;     // stderr
};

inline SortieCli lanceCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VELLARO_CLI), args);
    SortieCli s;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return s;
    s.code = p.exitCode();
    s.lignes = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    s.erreur = QString::fromUtf8(p.readAllStandardError());
    return s;
}
