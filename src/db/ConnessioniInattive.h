#pragma once

#include <QString>
#include <memory>

namespace db::dettaglio
{

struct Connessione;

// Connections whose Database has gone, kept open for the next Database on
// the same file: the commands of a window open the project database one
// after the other, and each would otherwise open the file, read its schema
// and prepare its statements again. A connection is handed out again only
// in the process and thread that opened it, on the same file (the same
// inode: a file replaced under its name is opened anew), with no
// transaction open and nothing else holding it.
namespace ConnessioniInattive
{
// Notes the identity of the file the connection has just opened.
void Identifica(Connessione& connessione);
// True while its path names the file the connection opened (false when it
// is gone or another file took its name).
bool StessoFile(const Connessione& connessione);
// An idle connection on the file, or null.
std::shared_ptr<Connessione> Prendi(const QString& percorso, bool solaLettura);
// Keeps the connection for a later Database, when it can be.
void Rendi(std::shared_ptr<Connessione> connessione);
// Closes every idle connection.
void Chiudi();
} // namespace ConnessioniInattive

} // namespace db::dettaglio
