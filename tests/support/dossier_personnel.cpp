// Linked into every test program: the user's settings and folders live in a
// temporary folder for the run, so that a test never writes into the real home.

#include <QByteArray>
#include <QTemporaryDir>

namespace {

const bool kPret = [] {
    static QTemporaryDir dossier;
    if (!dossier.isValid())
        return false;
    qputenv("XDG_CONFIG_HOME", dossier.filePath(QStringLiteral("config")).toLocal8Bit());
    return true;
}();

} // namespace
