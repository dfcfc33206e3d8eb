#pragma once

// Model files: text point lists (".txt", read only) and sampled tables
// (".sgv": 251 little-endian 64-bit floats, 2008 bytes, no header).

#include "core/model/celer.h"
#include "core/model/modeles.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>

class QFileDevice;

namespace vellaro {

// Outcome of a file operation. On failure `message` is a French sentence that
// names the file and the reason, ready for the error box or stderr.
struct ResultatFichier {
    ResultatFichier() = default;
    ResultatFichier(bool r, QString m, QString cause = {})
        : reussi(r), message(std::move(m)), raison(std::move(cause)) {}
    bool reussi = true;
    QString message;
    QString raison;  // the cause alone, for a caller that words its own sentence

    explicit operator bool() const { return reussi; }
};

// One trimmed line that starts with a digit -> a point: depth (digits), P and S
// velocities (either '.' or ',' as separator, converted in the default locale).
// Prof is -1 when the line is rejected (no convertible P velocity); VitS is -1
// when absent or not convertible. A depth beyond 32 bits also gives Prof -1
// and sets *ProfTropGrande, which the reader turns into an error.
TCeler TraduitChaine(const QString& Chaine, bool* ProfTropGrande = nullptr);

// Appends the points of a text file to model Numero of the store; a Numero that
// names no model appends a new one and receives its index. On success
// NumModeleCourant := Numero. Refused before anything changes, with the reason:
// a missing file, a folder, anything but a regular file (a pipe or a device
// would block or never end), a file or folder closed to us, a file over 1 MiB,
// UTF-16 or UTF-32 text. A UTF-8 byte-order mark is skipped. A read error or a
// depth beyond 32 bits stops the load: the points read so far stay in the
// model, NumModeleCourant is unchanged.
ResultatFichier ChargeModele(MagasinModeles& Magasin, const QString& NomFichier,
                             std::int32_t& Numero);

// Row sampled from point model `numero`: sample i at depth Round(i * 637 / 25) km.
TableV tableDepuisModele(const MagasinModeles& modeles, std::int32_t numero);

// Reads a whole regular file (the same refusals as ChargeModele: pipes,
// devices, folders, closed files) of at most tailleMax bytes; a longer one is
// refused with `tropGrand` as the reason.
ResultatFichier litFichierEntier(const QString& nom, qint64 tailleMax, const QString& tropGrand,
                                 QByteArray& octets);

// A field of a CSV line: as it is, or between double quotes (inner quotes
// doubled) when it holds the separator, a quote or a line break.
QString champCsv(const QString& texte, QChar separateur);

// "« nom »", the way every message names a file.
QString nomEntreGuillemets(const QString& nom);

// Table file reader (the same refusals as ChargeModele but the size and
// encoding ones): a short file repeats its last value (a final fragment of
// under 8 bytes replaces the low-order bytes only), an empty one gives zeros,
// bytes past 2008 are ignored; values are not checked. `ligne` changes only on
// success.
ResultatFichier litTable(const QString& nom, TableV& ligne);

// Writes a whole file atomically: the target is replaced only once every byte
// is written and flushed, so a failed save leaves an existing file intact; the
// new file keeps the old one's mode. A writable file in a folder closed to
// writing is written in place, since no temporary file can be made beside it:
// its old content (up to 64 MB, else the save is refused) is held in memory
// and written back on failure, and the message says whether that worked. The
// one way the program writes a file.
ResultatFichier ecritFichierAtomique(const QString& nom, const QByteArray& octets);

// Table file writer, atomic, as ecritFichierAtomique.
ResultatFichier ecritTable(const QString& nom, const TableV& ligne);

// Why `nom` cannot be read, in French: missing, a folder, a pipe or a device,
// closed to us; checked before opening. Given the file that then failed to
// open or read, the system's cause. Empty when reading may go on. Every
// reader names its causes with this one function.
QString raisonLectureImpossible(const QString& nom, const QFileDevice* f = nullptr);

// "UTF-16" or "UTF-32" for text in a wide encoding, with or without a
// byte-order mark; empty otherwise.
QString encodageLarge(const QByteArray& debut);

// A field of a file quoted in a message: at most 40 characters, anything
// unprintable shown as "?", so that a binary or huge field stays readable.
QString citeChamp(const QByteArray& champ);

// The kind of error a file reports, in French (the system's own texts are
// English): "le disque est plein", "accès refusé"...
QString raisonErreurFichier(const QFileDevice& f);
// Why `nom` could not be opened for writing by `f`, in French: a missing or
// protected folder, a protected file...
QString raisonCreationImpossible(const QString& nom, const QFileDevice& f);

// True when the extension is ".txt" in any case; any other name is a table file.
bool estModeleTexte(const QString& nom);

// The whole "Charger" load, without windows, for the main window and the
// command-line companion alike:
// - ".txt" (any case): ChargeModele into a NEW model of the store (every text
//   load of an existing file appends one, even when it then fails), then
//   ligne1 := that model sampled by tableDepuisModele. A missing file, and a
//   file with no valid point, are errors.
// - ".tvel" or ".nd" (any case): an Earth model, see chargeModeleTerre.
// - any other extension: litTable into ligne1.
// On failure ligne1 is unchanged and the result carries the French message;
// nothing else is touched apart from the model store as said above.
ResultatFichier chargeFichierModele(MagasinModeles& modeles, const QString& nom, TableV& ligne1);

} // namespace vellaro
