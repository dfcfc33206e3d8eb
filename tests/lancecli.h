#pragma once

// Runs vellaro-cli (path given by VELLARO_CLI) and collects what it printed.

#include <QProcess>
#include <QStringList>
#include <QtGlobal>

// The start of a sanitizer's report on stderr, empty for a clean run. A report
// is a fault even when the exit code looks right: a leak on a refusal path
// once exited with the refusal's own code.
inline QString rapportSanitizer(const QString& erreur)
{
    for (const char* marque : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        if (const qsizetype i = erreur.indexOf(QLatin1String(marque)); i >= 0)
            return erreur.mid(i, 4000);
    return {};
}

// Exit code standing for "the sanitizer reported", whatever the program's own.
inline constexpr int kCodeRapportSanitizer = -23;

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
    s.lignes = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    s.erreur = QString::fromUtf8(p.readAllStandardError());
    s.code = rapportSanitizer(s.erreur).isEmpty() ? p.exitCode() : kCodeRapportSanitizer;
    if (s.code == kCodeRapportSanitizer)
        qWarning("%s", qPrintable(rapportSanitizer(s.erreur)));
    return s;
}
