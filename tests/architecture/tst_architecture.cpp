// The folders of src/ form layers: the computation (core/) includes neither
// the windows (ui/) nor the shell (app/, cli/), the windows never include the
// shell, and no chain of includes between folders comes back to its start.

#include <QDirIterator>
#include <functional>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

using Graphe = QMap<QString, QSet<QString>>;

// Folder -> folders its files include, from the lines #include "folder/file.h".
Graphe grapheDossiers(const QString& racine)
{
    Graphe graphe;
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)/[^/\"]+\""),
                                     QRegularExpression::MultilineOption);
    QDirIterator it(racine, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString dossier = QDir(racine).relativeFilePath(QFileInfo(chemin).path());
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texte = QString::fromUtf8(f.readAll());
        auto& cibles = graphe[dossier];
        for (auto m = include.globalMatch(texte); m.hasNext();) {
            const QString cible = m.next().captured(1);
            if (cible != dossier && QFileInfo(QDir(racine).filePath(cible)).isDir())
                cibles.insert(cible);
        }
    }
    return graphe;
}

// A cycle as "a -> b -> a", or an empty string.
QString cycle(const Graphe& graphe)
{
    QMap<QString, int> etat;  // 0 unseen, 1 on the path, 2 done
    QStringList chemin;
    std::function<QString(const QString&)> visite = [&](const QString& n) -> QString {
        etat[n] = 1;
        chemin << n;
        for (const QString& s : graphe.value(n)) {
            if (etat.value(s) == 1)
                return (chemin.mid(chemin.indexOf(s)) << s).join(QStringLiteral(" -> "));
            if (etat.value(s) == 0) {
                const QString c = visite(s);
                if (!c.isEmpty())
                    return c;
            }
        }
        chemin.removeLast();
        etat[n] = 2;
        return {};
    };
    for (const QString& n : graphe.keys())
        if (etat.value(n) == 0) {
            const QString c = visite(n);
            if (!c.isEmpty())
                return c;
        }
    return {};
}

int couche(const QString& dossier)
{
    if (dossier.startsWith(QLatin1String("core/")))
        return 0;
    if (dossier.startsWith(QLatin1String("ui/")))
        return 1;
    return 2;  // app, cli
}

} // namespace

class TstArchitecture : public QObject {
    Q_OBJECT
private slots:
    void detecteUnCycle();
    void sansCycle();
    void couches();
};

void TstArchitecture::detecteUnCycle()
{
    // The checker itself must be able to fail.
    const Graphe g{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    QCOMPARE(cycle(g), QStringLiteral("a -> b -> c -> a"));
    QVERIFY(cycle({{"a", {"b"}}, {"b", {}}, {"c", {"a", "b"}}}).isEmpty());
}

void TstArchitecture::sansCycle()
{
    const Graphe g = grapheDossiers(QStringLiteral(VELLARO_SRC));
    QVERIFY(g.contains(QStringLiteral("core/globe")));
    const QString c = cycle(g);
    QVERIFY2(c.isEmpty(), qPrintable(QStringLiteral("include cycle: ") + c));
}

void TstArchitecture::couches()
{
    const Graphe g = grapheDossiers(QStringLiteral(VELLARO_SRC));
    QStringList fautes;
    for (auto it = g.cbegin(); it != g.cend(); ++it)
        for (const QString& cible : it.value())
            if (couche(cible) > couche(it.key()))
                fautes << it.key() + QStringLiteral(" includes ") + cible;
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(TstArchitecture)
#include "tst_architecture.moc"
