// Replays a fuzz target's corpus without libFuzzer, so that the normal build
// and the sanitized one run every seed: rejoue FOLDER... (files also work).
// Exits 1 when it finds nothing to replay, which a moved corpus would cause.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille);

int main(int argc, char* argv[])
{
    QStringList fichiers;
    for (int i = 1; i < argc; ++i) {
        const QString chemin = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(chemin).isFile()) {
            fichiers << chemin;
            continue;
        }
        QDirIterator it(chemin, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            fichiers << it.next();
    }
    fichiers.sort();
    if (fichiers.isEmpty()) {
        std::fprintf(stderr, "Aucun fichier à rejouer.\n");
        return 1;
    }
    for (const QString& f : fichiers) {
        QFile fichier(f);
        if (!fichier.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s : illisible.\n", qPrintable(f));
            return 1;
        }
        const QByteArray octets = fichier.readAll();
        // Print first: a crash then names its input.
        std::printf("%s\n", qPrintable(f));
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(octets.constData()),
                               static_cast<std::size_t>(octets.size()));
    }
    std::printf("%lld entrées rejouées.\n", static_cast<long long>(fichiers.size()));
    return 0;
}
