#include "Modelo/store/BaseDatos.h"

#include "EsquemaSql.h"
#include "ServidorPostgres.h"

#include "Modelo/store/DialectoSql.h"

#include "Modelo/base/Funciones.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {
FalloBD Clasificar(int codigo, int errnoSistema) {
    const int primario = codigo & 0xFF;
    if (primario == SQLITE_IOERR || primario == SQLITE_CANTOPEN) {
        // The system's reason wins: the engine reports a full disk met while growing its
        // shared memory as a plain I/O error.
        if (errnoSistema == ENOSPC || errnoSistema == EDQUOT)
            return FalloBD::DiscoLleno;
        if (errnoSistema == EROFS)
            return FalloBD::SoloLectura;
    }
    switch (primario) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FalloBD::Ocupada;
    case SQLITE_READONLY:
        return FalloBD::SoloLectura;
    case SQLITE_FULL:
        return FalloBD::DiscoLleno;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return FalloBD::Danada;
    case SQLITE_CANTOPEN:
        return FalloBD::NoSeAbre;
    case SQLITE_IOERR:
        return FalloBD::EntradaSalida;
    }
    return FalloBD::Sentencia;
}
} // namespace

CExcepcionBD::CExcepcionBD(const CString& mensaje, const CString& sql, int codigo, int errnoSistema)
    : std::runtime_error(mensaje.str()), mensaje_(mensaje), sql_(sql), codigo_(codigo),
      fallo_(Clasificar(codigo, errnoSistema)) {}

CExcepcionBD::CExcepcionBD(FalloBD fallo, const CString& mensaje, int codigo)
    : std::runtime_error(mensaje.str()), mensaje_(mensaje), codigo_(codigo), fallo_(fallo) {}

bool EsUriServidor(const CString& destino) {
    const std::string_view d = destino.view();
    return d.starts_with("postgresql://") || d.starts_with("postgres://");
}

CString DestinoVisible(const CString& destino) {
    if (!EsUriServidor(destino))
        return destino;
    // scheme://user:password@host...: the password is what lies between the first ':' after the
    // scheme and the last '@' before the path.
    std::string d = destino.str();
    const size_t inicio = d.find("://") + 3;
    size_t fin = d.find_first_of("/?", inicio);
    if (fin == std::string::npos)
        fin = d.size();
    const size_t arroba = d.rfind('@', fin);
    if (arroba != std::string::npos && arroba >= inicio) {
        const size_t dosPuntos = d.find(':', inicio);
        if (dosPuntos != std::string::npos && dosPuntos < arroba)
            d.replace(dosPuntos + 1, arroba - dosPuntos - 1, "***");
    }
    // A password may also come as a parameter of the query.
    for (size_t p = d.find("password=", fin); p != std::string::npos;
         p = d.find("password=", p + 1)) {
        if (d[p - 1] != '?' && d[p - 1] != '&')
            continue;
        const size_t finValor = d.find('&', p);
        d.replace(p + 9, (finValor == std::string::npos ? d.size() : finValor) - p - 9, "***");
    }
    return CString(d);
}

CString DescribirFalloBD(const CExcepcionBD& e, const CString& ruta) {
    const CString bd = "la base de datos " + CitaBreve(DestinoVisible(ruta), 200);
    const CString motivo = " (" + CitaBreve(e.Mensaje(), 200) + ")";
    const CString nada = "; no se ha cambiado nada";
    switch (e.Fallo()) {
    case FalloBD::Sentencia:
        break;
    case FalloBD::Ocupada:
        return bd +
               CString::Formatted(" está ocupada por otro programa: se ha esperado %d s",
                                  CBaseDatos::kEsperaMs / 1000) +
               nada;
    case FalloBD::SoloLectura:
        return bd + " es de sólo lectura" + nada;
    case FalloBD::DiscoLleno:
        return "no queda espacio en el disco de " + bd + nada;
    case FalloBD::Danada:
        return bd + " está dañada" + motivo + nada;
    case FalloBD::Ajena:
        if (EsUriServidor(ruta))
            return bd + " no es de Modelo" + motivo + nada;
        return "el fichero " + CitaBreve(ruta, 200) + " no es una base de datos de Modelo" +
               motivo + nada;
    case FalloBD::NoSeAbre:
        return "no se puede abrir " + bd + motivo;
    case FalloBD::EntradaSalida:
        return "error de lectura o escritura en " + bd + motivo + nada;
    case FalloBD::DiarioPerdido:
        return "otro programa ha borrado el diario de " + bd +
               " mientras este lo tenía abierto: este cambio no se ha guardado" + nada +
               "; vuelva a intentarlo";
    case FalloBD::ServidorInalcanzable:
        return "no se puede conectar con el servidor de " + bd + motivo + nada;
    case FalloBD::AutenticacionRechazada:
        return "el servidor de " + bd + " ha rechazado el usuario o la contraseña" + motivo + nada;
    case FalloBD::ConexionPerdida:
        return "se ha perdido la conexión con el servidor de " + bd + motivo +
               ": lo que no estaba confirmado se ha deshecho" + nada;
    }
    return "error de la base de datos: " + CitaBreve(e.Mensaje(), 400);
}

// ----- rows -------------------------------------------------------------------------------------

int FilaSql::Columnas() const {
    if (resultado_)
        return PQnfields(resultado_);
    return sqlite3_column_count(stmt_);
}

CString FilaSql::Nombre(int columna) const {
    if (resultado_) {
        // The server folds a bare name to lower case; the program's names are upper case.
        CString n(PQfname(resultado_, columna) ? PQfname(resultado_, columna) : "");
        for (int i = 0; i < n.GetLength(); ++i)
            if (n[i] >= 'a' && n[i] <= 'z')
                n.SetAt(i, char(n[i] - 'a' + 'A'));
        return n;
    }
    const char* n = sqlite3_column_name(stmt_, columna);
    return CString(n ? n : "");
}

CString FilaSql::Texto(int columna) const {
    if (resultado_) {
        if (PQgetisnull(resultado_, fila_, columna))
            return CString();
        return CString(PQgetvalue(resultado_, fila_, columna),
                       PQgetlength(resultado_, fila_, columna));
    }
    // A real is written as the shortest text that reads back as the same number ("1000.01",
    // "0"): exact, and far cheaper than the engine's own formatting.
    if (sqlite3_column_type(stmt_, columna) == SQLITE_FLOAT) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, sqlite3_column_double(stmt_, columna));
        return CString(buf, int(r.ptr - buf));
    }
    const unsigned char* t = sqlite3_column_text(stmt_, columna);
    if (!t)
        return CString();
    return CString(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, columna));
}

bool FilaSql::EsNulo(int columna) const {
    if (resultado_)
        return PQgetisnull(resultado_, fila_, columna) != 0;
    return sqlite3_column_type(stmt_, columna) == SQLITE_NULL;
}

long long FilaSql::Entero(int columna) const {
    if (resultado_)
        return std::strtoll(PQgetvalue(resultado_, fila_, columna), nullptr, 10);
    return sqlite3_column_int64(stmt_, columna);
}

// ----- database ---------------------------------------------------------------------------------

// Compiling a statement costs far more than running it, and the host runs the same texts over
// and over (a quota per imported document), so compiled statements are kept by their text.
struct CBaseDatos::Cache {
    std::unordered_map<std::string, sqlite3_stmt*> sentencias;
    // The last statement asked for: a loop asks for the same text again and again.
    const std::string* ultimoTexto = nullptr;
    sqlite3_stmt* ultima = nullptr;
    void Vaciar() {
        for (auto& [texto, stmt] : sentencias)
            sqlite3_finalize(stmt);
        sentencias.clear();
        ultimoTexto = nullptr;
        ultima = nullptr;
    }
};

namespace {
CBaseDatos* actual = nullptr;
constexpr size_t kMaxSentencias = 256;
} // namespace

CBaseDatos::CBaseDatos() : cache_(std::make_unique<Cache>()) {}

CBaseDatos::~CBaseDatos() {
    Cerrar();
}

CBaseDatos* CBaseDatos::Actual() {
    return actual;
}
void CBaseDatos::FijarActual(CBaseDatos* db) {
    actual = db;
}

namespace {
// A file name as an SQLite URI path: only the characters a URI gives a meaning to are escaped.
std::string UriDeFichero(const CString& ruta) {
    std::string uri = "file:";
    for (int i = 0; i < ruta.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(ruta[i]);
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c == 0x7F)
            uri += CString::Formatted("%%%02X", c).str();
        else
            uri += char(c);
    }
    return uri;
}

// Whether the write-ahead log beside the file may hold committed changes the file lacks.
bool DiarioPendiente(const CString& ruta) {
    struct stat st {};
    return stat((ruta + "-wal").c_str(), &st) == 0 && st.st_size > 0;
}

bool FalloDeMemoriaCompartida(int codigo) {
    // The file itself is open by now: what cannot be opened is the shared memory or the log.
    if ((codigo & 0xFF) == SQLITE_CANTOPEN)
        return true;
    switch (codigo) {
    case SQLITE_IOERR_SHMOPEN:
    case SQLITE_IOERR_SHMSIZE:
    case SQLITE_IOERR_SHMMAP:
    case SQLITE_READONLY_CANTINIT:
    case SQLITE_READONLY_DIRECTORY:
        return true;
    }
    return false;
}
} // namespace

int CBaseDatos::VersionEsquema() {
    return sql::kVersionEsquema;
}

// ----- the write-ahead log's identity -----------------------------------------------------------
//
// Closing any descriptor of a file drops every POSIX lock the process holds on it, so a
// program that merely opens and closes the database's files (a file dialog guessing their
// types) takes this connection's locks away unseen. The next program to close then believes
// it was the last user, checkpoints and deletes the log; this connection would go on writing
// into the deleted one, where nobody sees its changes, and copy it over newer pages when it
// closes. The engine does not tell which log a connection has open, so the connections go
// through a thin layer over the system's VFS that notes the device and inode of a log when
// the engine opens it. Its data lives in the bytes after the real file object, so no
// method of the file needs wrapping.
namespace {

struct IdentidadDiario {
    const char* nombre; // the engine's, kept until the file is closed
    dev_t dispositivo;
    ino_t nodo;
};

sqlite3_vfs* vfsSistema = nullptr;

size_t DesplazamientoIdentidad() {
    return (size_t(vfsSistema->szOsFile) + 7) & ~size_t(7);
}

IdentidadDiario* IdentidadDe(sqlite3_file* f) {
    return reinterpret_cast<IdentidadDiario*>(reinterpret_cast<char*>(f) +
                                              DesplazamientoIdentidad());
}

int AbrirVigilado(sqlite3_vfs*, sqlite3_filename nombre, sqlite3_file* f, int flags, int* salida) {
    *IdentidadDe(f) = {};
    const int rc = vfsSistema->xOpen(vfsSistema, nombre, f, flags, salida);
    struct stat st {};
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_WAL) && nombre && stat(nombre, &st) == 0)
        *IdentidadDe(f) = {nombre, st.st_dev, st.st_ino};
    return rc;
}

const char* VfsVigilado() {
    static const char* nombre = [] {
        static sqlite3_vfs vfs;
        vfsSistema = sqlite3_vfs_find(nullptr);
        vfs = *vfsSistema;
        vfs.pNext = nullptr;
        vfs.zName = "modelo-vigilado";
        vfs.szOsFile = int(DesplazamientoIdentidad() + sizeof(IdentidadDiario));
        vfs.xOpen = AbrirVigilado;
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }();
    return nombre;
}

// Why a file cannot be written, asked of the system without opening it (an open and close
// of the database by this process would drop its connections' locks); "" when it can.
CString ImpedimentoDeEscritura(const CString& ruta) {
    namespace fs = std::filesystem;
    const CString enDisco = "está en un disco de sólo lectura";
    if (faccessat(AT_FDCWD, ruta.c_str(), F_OK, AT_EACCESS) == 0 &&
        faccessat(AT_FDCWD, ruta.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EROFS ? enDisco : CString("el fichero no se puede escribir");
    // The log and the shared memory are created beside the file: without them a database in
    // write-ahead-log mode cannot change, and one in rollback mode has no journal.
    fs::path carpeta = fs::path(ruta.str()).parent_path();
    if (carpeta.empty())
        carpeta = ".";
    if (faccessat(AT_FDCWD, carpeta.c_str(), W_OK | X_OK, AT_EACCESS) != 0 && errno != ENOENT)
        return errno == EROFS ? enDisco
                              : "su carpeta " + CitaBreve(CString(carpeta.string()), 200) +
                                    " no se puede escribir";
    return CString();
}

// The file the engine opens, links followed: its log and shared memory sit beside it.
CString Resuelta(const CString& ruta) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(ruta.str(), ec);
    return ec || real.empty() ? ruta : CString(real.string());
}

bool Existe(const CString& ruta) {
    struct stat st {};
    return stat(ruta.c_str(), &st) == 0;
}

} // namespace

void CBaseDatos::Conectar(const CString& ruta, Acceso acceso) {
    sqlite3* db = nullptr;
    // An immutable file is read without locks or shared memory: only when no journal could
    // hold what the file lacks.
    std::string nombre = UriDeFichero(ruta);
    int flags = SQLITE_OPEN_URI;
    switch (acceso) {
    case Acceso::Escritura:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Acceso::Lectura:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Acceso::Inmutable:
        flags |= SQLITE_OPEN_READONLY;
        nombre += "?immutable=1";
        break;
    }
    const int rc = sqlite3_open_v2(nombre.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, VfsVigilado());
    if (rc != SQLITE_OK) {
        const CString msg = db ? CString(sqlite3_errmsg(db)) : CString("sin memoria");
        const int sistema = db ? sqlite3_system_errno(db) : 0;
        sqlite3_close(db);
        throw CExcepcionBD(msg, "", rc, sistema);
    }
    // One connection, used by the user-interface thread only: no engine mutexes needed.
    db_ = db;
    acceso_ = acceso;
    ++conexion_;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kEsperaMs);
}

// A database that cannot be written is read as it is, and nothing is left beside it: the
// engine would create the log and the shared memory with the file's own mode (read-only), and
// those would then refuse every later writer. While another program uses the database both
// exist, and a reader shares them, seeing that program's committed changes. Otherwise the
// file is the whole database unless a log left by a crash holds changes it lacks; a file
// nobody writes to can be read without locks, log or shared memory. Only a program allowed to
// write could change it meanwhile, and such a program would have these files open.
void CBaseDatos::AbrirParaLeer(const CString& ruta) {
    const CString real = Resuelta(ruta);
    const bool compartida = Existe(real + "-shm") && Existe(real + "-wal");
    Conectar(ruta, compartida || DiarioPendiente(real) ? Acceso::Lectura : Acceso::Inmutable);
}

void CBaseDatos::Abrir(const CString& ruta) {
    Cerrar();
    if (ruta.IsEmpty())
        throw CExcepcionBD(FalloBD::NoSeAbre, "no se ha indicado el fichero");
    ruta_ = ruta;
    if (EsUriServidor(ruta)) {
        AbrirServidor(ruta, true);
        return;
    }
    motivoSoloLectura_ = FalloBD::SoloLectura;
    porQueSoloLectura_ = ImpedimentoDeEscritura(Resuelta(ruta));
    try {
        bool necesitaActualizar;
        if (!porQueSoloLectura_.IsEmpty()) {
            AbrirParaLeer(ruta);
            necesitaActualizar = Comprobar();
        } else {
            Conectar(ruta, Acceso::Escritura);
            try {
                necesitaActualizar = Comprobar();
            } catch (const CExcepcionBD& e) {
                // A file in write-ahead-log mode needs shared memory beside it, which a full
                // disk or a link to nowhere cannot give. Without a pending log the file alone
                // is the whole database, and it can still be read.
                if (!FalloDeMemoriaCompartida(e.Codigo()) || DiarioPendiente(Resuelta(ruta)))
                    throw;
                Cerrar();
                ruta_ = ruta;
                Conectar(ruta, Acceso::Inmutable);
                necesitaActualizar = Comprobar();
                motivoSoloLectura_ =
                    e.Fallo() == FalloBD::DiscoLleno ? FalloBD::DiscoLleno : FalloBD::SoloLectura;
                porQueSoloLectura_ = e.Fallo() == FalloBD::DiscoLleno
                                         ? "el disco está lleno"
                                         : "no se puede crear su memoria compartida";
            }
        }
        EjecutarScript("PRAGMA foreign_keys = ON");
        // A read-only file of another version is read as it is: its catalogue stays old.
        if (necesitaActualizar && !SoloLectura())
            Actualizar();
    } catch (const CExcepcionBD& e) {
        Cerrar();
        // At the first read, "not a database" is what the file is, not damage found later.
        if ((e.Codigo() & 0xFF) == SQLITE_NOTADB)
            throw CExcepcionBD(FalloBD::Ajena, e.Mensaje(), e.Codigo());
        throw;
    }
}

void CBaseDatos::Cerrar() {
    if (servidor_) {
        servidor_.reset();
        profundidad_ = 0;
        if (actual == this)
            actual = nullptr;
        return;
    }
    if (!db_)
        return;
    cache_->Vaciar();
    // A log that is no longer the database's holds pages older than the file's: copied back
    // on close, they would overwrite other programs' changes.
    if (!DiarioVigente())
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    profundidad_ = 0;
    if (actual == this)
        actual = nullptr;
}

bool CBaseDatos::DiarioVigente() {
    sqlite3_file* f = nullptr;
    if (!db_ || sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &f) != SQLITE_OK ||
        !f || !f->pMethods)
        return true;
    const IdentidadDiario& id = *IdentidadDe(f);
    if (!id.nombre)
        return true;
    struct stat st {};
    if (stat(id.nombre, &st) != 0)
        return errno != ENOENT;
    return st.st_dev == id.dispositivo && st.st_ino == id.nodo;
}

void CBaseDatos::Reconectar() {
    CBaseDatos* const eraActual = actual;
    const Acceso acceso = acceso_;
    Cerrar();
    Conectar(ruta_, acceso);
    EjecutarScript("PRAGMA foreign_keys = ON");
    if (eraActual == this)
        actual = this;
}

void CBaseDatos::ExigirDiarioVigente() {
    if (DiarioVigente())
        return;
    Reconectar();
    throw CExcepcionBD(FalloBD::DiarioPerdido,
                       "otro programa ha borrado el diario de la base de datos mientras este lo "
                       "tenía abierto; el cambio no se ha guardado: vuelva a intentarlo",
                       SQLITE_IOERR);
}

void CBaseDatos::Fallar(const CString& sql, int rc) {
    const CExcepcionBD e(CString(sqlite3_errmsg(db_)), sql, rc, sqlite3_system_errno(db_));
    // A connection that fell back to reading because the disk is full refuses a change as
    // read-only; the person has to hear why.
    if (e.Fallo() == FalloBD::SoloLectura && motivoSoloLectura_ != FalloBD::SoloLectura)
        throw CExcepcionBD(motivoSoloLectura_, e.Mensaje(), rc);
    throw e;
}

bool CBaseDatos::SoloLectura() const {
    if (servidor_)
        return servidor_->SoloLectura();
    return db_ && sqlite3_db_readonly(db_, "main") == 1;
}

CString CBaseDatos::MotivoSoloLectura() const {
    if (!SoloLectura())
        return CString();
    if (servidor_)
        return "el servidor no deja a este usuario cambiar la base de datos";
    return porQueSoloLectura_.IsEmpty() ? CString("el fichero no se puede escribir")
                                        : porQueSoloLectura_;
}

void CBaseDatos::ExigirIntegra() {
    // A server keeps its own files whole; there is nothing this program could check.
    if (servidor_)
        return;
    const CString r = Valor("PRAGMA integrity_check(1)");
    if (r != "ok")
        throw CExcepcionBD(FalloBD::Danada, r, SQLITE_CORRUPT);
}

// Reads, and writes nothing: whether the file is a database of this program (or an empty
// one), and whether it must be brought up to this version. A file that is not a database
// fails here, before anything is written to it.
CBaseDatos::Contenido CBaseDatos::QueContiene() {
    Valor("PRAGMA schema_version");
    if (Valor("SELECT count(*) FROM sqlite_master WHERE name = 'AJUSTES'") != "0")
        return Contenido::Propia;
    return Valor("SELECT count(*) FROM sqlite_master") == "0" ? Contenido::Vacia : Contenido::Ajena;
}

bool CBaseDatos::Comprobar() {
    const Contenido contenido = QueContiene();
    const bool vacia = contenido == Contenido::Vacia;
    if (contenido == Contenido::Ajena)
        throw CExcepcionBD(FalloBD::Ajena, "es la base de datos de otro programa");
    if (vacia && SoloLectura())
        throw CExcepcionBD(FalloBD::SoloLectura, "no se puede crear la base de datos");
    return vacia || Valor("PRAGMA user_version") != CString::Formatted("%d", VersionEsquema()) ||
           Valor("PRAGMA journal_mode") != "wal";
}

// A new database, or one of another version: the schema is idempotent, the error catalogue is
// program text and is rewritten, and the sample data goes into a new database only, so a
// user's own tariffs and parties are never overwritten. The stamp says it is done, so the
// next open writes nothing.
//
// The write-ahead log lets readers go on while one writer writes, and a writer commit
// without waiting for them; a change is still all or nothing, even when the program is
// killed halfway.
void CBaseDatos::Actualizar() {
    if (Valor("PRAGMA journal_mode") != "wal")
        Valor("PRAGMA journal_mode = WAL");
    Transaccion t(*this);
    // Another program may have done it while this one waited for the lock.
    if (Valor("PRAGMA user_version") == CString::Formatted("%d", VersionEsquema()))
        return;
    const bool nueva = Valor("SELECT count(*) FROM sqlite_master") == "0";
    EjecutarScript(sql::kEsquema);
    if (nueva)
        EjecutarScript(sql::kSemilla);
    EjecutarScript(sql::kCatalogo);
    EjecutarScript(CString::Formatted("PRAGMA user_version = %d", VersionEsquema()));
    t.Confirmar();
}

void CBaseDatos::EjecutarScript(const CString& sql) {
    if (!EstaAbierta())
        throw CExcepcionBD("No hay ninguna base de datos abierta", sql);
    // Either engine reads a statement up to its first NUL: whatever follows would be dropped
    // unseen.
    if (const int nul = sql.Find('\0'); nul >= 0)
        throw CExcepcionBD(
            CString::Formatted("El texto SQL tiene un byte nulo en la posición %d", nul));
    if (servidor_) {
        servidor_->EjecutarScript(sql, profundidad_ > 0);
        return;
    }
    const char* resto = sql.c_str();
    while (resto && *resto) {
        sqlite3_stmt* stmt = nullptr;
        const char* siguiente = nullptr;
        int rc = sqlite3_prepare_v2(db_, resto, -1, &stmt, &siguiente);
        if (rc != SQLITE_OK) {
            // The engine does not say where a statement it cannot read ends: name it up to
            // its semicolon.
            const char* fin = std::strchr(resto, ';');
            CString texto(resto, fin ? int(fin - resto) : int(std::strlen(resto)));
            Fallar(texto.Trim(), rc);
        }
        const CString texto(resto, int(siguiente - resto));
        if (stmt && profundidad_ == 0 && !sqlite3_stmt_readonly(stmt) && !DiarioVigente()) {
            sqlite3_finalize(stmt);
            ExigirDiarioVigente();
        }
        if (stmt) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE)
                Fallar(CString(texto).Trim(), rc);
        }
        resto = siguiente;
    }
}

namespace {
// A loaded script runs inside the host's own transaction: a statement that would end it or
// open another, or reach another database file, is refused before it runs.
int SoloDentroDeLaCarga(void*, int accion, const char*, const char*, const char*, const char*) {
    switch (accion) {
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}
} // namespace

namespace {
// On a server the statements of a loaded script are read one by one: the first word of each
// tells a statement that would end the host's transaction, or reach past this database.
void ExigirDentroDeLaCarga(const CString& sql) {
    static constexpr const char* kProhibidas[] = {
        "BEGIN",   "COMMIT", "END",    "ROLLBACK", "SAVEPOINT", "RELEASE", "START",  "ABORT",
        "PREPARE", "ATTACH", "DETACH", "COPY",     "SET",       "RESET",   "LISTEN", "NOTIFY",
        "DO",      "CALL",   "VACUUM", "GRANT",    "REVOKE",    "DISCARD", "LOCK"};
    for (const CString& sentencia : PartirScript(sql)) {
        CString s = sentencia;
        // Comments before the first word do not hide it.
        for (;;) {
            s.TrimLeft();
            if (s.Left(2) == "--")
                s = s.Find('\n') < 0 ? CString() : s.Mid(s.Find('\n') + 1);
            else if (s.Left(2) == "/*")
                s = s.Find("*/") < 0 ? CString() : s.Mid(s.Find("*/") + 2);
            else
                break;
        }
        int fin = 0;
        while (fin < s.GetLength() && std::isalpha(static_cast<unsigned char>(s[fin])))
            ++fin;
        const CString palabra = s.Left(fin).MakeUpper();
        for (const char* p : kProhibidas)
            if (palabra == p)
                throw CExcepcionBD("no autorizado: un fichero cargado no puede usar " + palabra,
                                   sentencia);
    }
}
} // namespace

void CBaseDatos::CargarScript(const CString& sql) {
    if (servidor_) {
        ExigirDentroDeLaCarga(sql);
        Transaccion t(*this);
        servidor_->OlvidarSentencias();
        EjecutarScript(sql);
        t.Confirmar();
        return;
    }
    Transaccion t(*this);
    cache_->Vaciar(); // statements compiled before the load could outlive a schema change
    {
        sqlite3_set_authorizer(db_, SoloDentroDeLaCarga, nullptr);
        struct Quitar {
            sqlite3* db;
            ~Quitar() { sqlite3_set_authorizer(db, nullptr, nullptr); }
        } quitar{db_};
        EjecutarScript(sql);
    }
    t.Confirmar();
}

sqlite3_stmt* CBaseDatos::Preparar(const CString& sql) {
    if (!db_)
        throw CExcepcionBD("No hay ninguna base de datos abierta", sql);
    if (cache_->ultimoTexto && *cache_->ultimoTexto == sql.str())
        return cache_->ultima;
    auto it = cache_->sentencias.find(sql.str());
    if (it != cache_->sentencias.end()) {
        cache_->ultimoTexto = &it->first;
        cache_->ultima = it->second;
        return it->second;
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), sql.GetLength() + 1, &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        Fallar(sql, rc);
    }
    if (cache_->sentencias.size() >= kMaxSentencias)
        cache_->Vaciar();
    cache_->sentencias.emplace(sql.str(), stmt);
    return stmt;
}

void CBaseDatos::Consultar(const CString& sql, const std::vector<ValorSql>& parametros,
                           const std::function<void(const FilaSql&)>& fila) {
    if (servidor_) {
        servidor_->Consultar(sql, parametros, fila, profundidad_ > 0);
        return;
    }
    sqlite3_stmt* stmt = Preparar(sql);
    // A change outside any transaction is a transaction of its own. (A connection made anew
    // has dropped the statement, and this throws then.)
    if (profundidad_ == 0 && !sqlite3_stmt_readonly(stmt))
        ExigirDiarioVigente();
    struct Reinicio {
        sqlite3_stmt* s;
        ~Reinicio() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reinicio{stmt};
    if (sqlite3_bind_parameter_count(stmt) != int(parametros.size()))
        throw CExcepcionBD(CString::Formatted("La sentencia espera %d valores y recibe %d",
                                              sqlite3_bind_parameter_count(stmt),
                                              int(parametros.size())),
                           sql);
    // The values live until the statement is reset, so the engine need not copy them.
    for (size_t i = 0; i < parametros.size(); ++i) {
        const ValorSql& v = parametros[i];
        const int n = int(i + 1);
        switch (v.tipo) {
        case ValorSql::Nulo:
            sqlite3_bind_null(stmt, n);
            break;
        case ValorSql::Texto:
            sqlite3_bind_text(stmt, n, v.texto.c_str(), v.texto.GetLength(), SQLITE_STATIC);
            break;
        case ValorSql::Entero:
            sqlite3_bind_int64(stmt, n, v.entero);
            break;
        case ValorSql::Real:
            sqlite3_bind_double(stmt, n, v.real);
            break;
        }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (fila)
            fila(FilaSql(stmt));
    if (rc != SQLITE_DONE)
        Fallar(sql, rc);
}

CString CBaseDatos::Valor(const CString& sql, const std::vector<ValorSql>& parametros,
                          const CString& siNo) {
    CString out = siNo;
    bool primera = true;
    Consultar(sql, parametros, [&](const FilaSql& f) {
        if (primera)
            out = f.Texto(0);
        primera = false;
    });
    return out;
}

// The outermost transaction of a writer begins IMMEDIATE: a deferred one would read first and
// then find, on its first write, that another program wrote in between; the engine gives up at
// once then, busy timeout or not. Inner transactions are savepoints: one that fails undoes
// only its own work unless its caller lets the failure through.
CBaseDatos::Transaccion::Transaccion(CBaseDatos& db, Modo modo)
    : db_(db), modo_(modo), conexion_(db.conexion_) {
    if (db_.servidor_) {
        if (db_.profundidad_ == 0) {
            db_.servidor_->Comenzar(modo == Escritura);
        } else {
            nombre_ = CString::Formatted("t%d", db_.profundidad_);
            db_.servidor_->Savepoint(nombre_);
        }
        ++db_.profundidad_;
        return;
    }
    if (db_.profundidad_ == 0) {
        db_.EjecutarScript(modo == Escritura ? "BEGIN IMMEDIATE" : "BEGIN");
        if (!db_.DiarioVigente()) {
            // A reader just moves to the files as they are now; a writer is told.
            if (modo == Escritura)
                db_.ExigirDiarioVigente();
            db_.Reconectar();
            db_.EjecutarScript("BEGIN");
        }
        conexion_ = db_.conexion_;
    } else {
        nombre_ = CString::Formatted("t%d", db_.profundidad_);
        db_.EjecutarScript("SAVEPOINT " + nombre_);
    }
    ++db_.profundidad_;
}

CBaseDatos::Transaccion::~Transaccion() {
    if (abierta_ && db_.servidor_) {
        --db_.profundidad_;
        if (nombre_.IsEmpty())
            db_.servidor_->Deshacer();
        else
            db_.servidor_->VolverASavepoint(nombre_);
        return;
    }
    if (!abierta_ || !db_.db_ || conexion_ != db_.conexion_)
        return;
    --db_.profundidad_;
    if (nombre_.IsEmpty()) {
        // A failed commit may already have ended the transaction.
        if (!sqlite3_get_autocommit(db_.db_))
            sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    const CString sql = "ROLLBACK TO " + nombre_ + "; RELEASE " + nombre_;
    sqlite3_exec(db_.db_, sql.c_str(), nullptr, nullptr, nullptr);
}

void CBaseDatos::Transaccion::Confirmar() {
    if (db_.servidor_) {
        if (nombre_.IsEmpty())
            db_.servidor_->Confirmar();
        else
            db_.servidor_->LiberarSavepoint(nombre_);
        --db_.profundidad_;
        abierta_ = false;
        return;
    }
    if (conexion_ != db_.conexion_)
        throw CExcepcionBD(FalloBD::DiarioPerdido, "la conexión se ha renovado", SQLITE_IOERR);
    // The log may have been taken away while the changes were made: committed there, they
    // would be lost.
    if (nombre_.IsEmpty() && modo_ == Escritura)
        db_.ExigirDiarioVigente();
    db_.EjecutarScript(nombre_.IsEmpty() ? CString("COMMIT") : "RELEASE " + nombre_);
    --db_.profundidad_;
    abierta_ = false;
}

// ----- on a server -----------------------------------------------------------------------------

namespace {
// What the server lacks of SQLite's functions that the program's and the forms' queries use,
// and the notice every change of a table gives to the other desks' windows.
constexpr const char* kFuncionesServidor = R"sql(
CREATE OR REPLACE FUNCTION typeof(anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN $1 IS NULL THEN 'null'
              WHEN pg_typeof($1) IN ('double precision'::regtype, 'real'::regtype,
                                     'numeric'::regtype) THEN 'real'
              WHEN pg_typeof($1) IN ('bigint'::regtype, 'integer'::regtype,
                                     'smallint'::regtype) THEN 'integer'
              ELSE 'text' END $$;
CREATE OR REPLACE FUNCTION round(double precision, integer) RETURNS double precision
  LANGUAGE sql IMMUTABLE AS $$ SELECT round($1::numeric, $2)::double precision $$;
CREATE OR REPLACE FUNCTION instr(text, text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT strpos($1, $2) $$;
CREATE OR REPLACE FUNCTION modelo_concatenar(text, text) RETURNS text LANGUAGE sql
  IMMUTABLE AS $$ SELECT CASE WHEN $1 IS NULL THEN $2 WHEN $2 IS NULL THEN $1
                              ELSE $1 || ',' || $2 END $$;
CREATE OR REPLACE AGGREGATE group_concat(text) (SFUNC = modelo_concatenar, STYPE = text);
CREATE OR REPLACE FUNCTION modelo_aviso() RETURNS trigger LANGUAGE plpgsql AS $$
  BEGIN PERFORM pg_notify('modelo_cambios', ''); RETURN NULL; END $$;
CREATE TABLE IF NOT EXISTS modelo_version (version BIGINT NOT NULL);
)sql";
} // namespace

void CBaseDatos::AbrirServidor(const CString& uri, bool preparar) {
    try {
        servidor_ = std::make_unique<ServidorPostgres>(uri);
        // The tables the URI's search path leads to: an empty schema is new, one with
        // AJUSTES is ours, anything else is another program's.
        CString sinEsquema, nuestras, todas;
        Consultar("SELECT current_schema() IS NULL, count(*) FILTER (WHERE c.relname = "
                  "'ajustes'), count(c.oid) FROM (SELECT 1) x LEFT JOIN pg_class c ON "
                  "c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = "
                  "current_schema()) AND c.relkind IN ('r', 'p', 'v', 'm', 'f')",
                  {}, [&](const FilaSql& f) {
                      sinEsquema = f.Texto(0);
                      nuestras = f.Texto(1);
                      todas = f.Texto(2);
                  });
        if (sinEsquema == "t")
            throw CExcepcionBD(FalloBD::NoSeAbre, "el esquema de la base de datos no existe");
        if (nuestras == "0" && todas != "0")
            throw CExcepcionBD(FalloBD::Ajena, "es la base de datos de otro programa");
        if (!preparar) {
            if (todas == "0")
                throw CExcepcionBD(FalloBD::Ajena, "está vacía");
            return;
        }
        const CString version = CString::Formatted("%d", VersionEsquema());
        if (nuestras == "0" || Valor("SELECT max(version) FROM modelo_version") != version)
            ActualizarServidor();
    } catch (...) {
        Cerrar();
        throw;
    }
}

// As for a file: schema, functions and catalogue in one transaction, the sample data only in a
// new database, and the stamp last. Two desks opening a new database at once wait for each
// other on the writers' lock, and the second finds the work done.
void CBaseDatos::ActualizarServidor() {
    if (servidor_->SoloLectura())
        throw CExcepcionBD(FalloBD::SoloLectura, "no se puede crear la base de datos");
    Transaccion t(*this);
    const CString version = CString::Formatted("%d", VersionEsquema());
    const bool nueva = Valor("SELECT count(*) FROM information_schema.tables WHERE "
                             "table_schema = current_schema() AND table_name = 'ajustes'") == "0";
    if (!nueva && Valor("SELECT max(version) FROM modelo_version") == version)
        return;
    servidor_->EjecutarNativo(kFuncionesServidor, true);
    EjecutarScript(sql::kEsquema);
    for (const CString& tabla : Tablas())
        servidor_->EjecutarNativo("DROP TRIGGER IF EXISTS " + tabla + "_aviso ON " + tabla +
                                      "; CREATE TRIGGER " + tabla + "_aviso AFTER INSERT OR " +
                                      "UPDATE OR DELETE OR TRUNCATE ON " + tabla +
                                      " FOR EACH STATEMENT EXECUTE FUNCTION modelo_aviso()",
                                  true);
    // SQLite numbers a row of an integer key left out as one above the highest; so does the
    // server, row by row, for every table whose key is one whole number.
    std::vector<std::pair<CString, CString>> numeradas;
    Consultar("SELECT tc.table_name, min(kcu.column_name) FROM "
              "information_schema.table_constraints tc JOIN information_schema.key_column_usage "
              "kcu ON kcu.constraint_schema = tc.constraint_schema AND kcu.constraint_name = "
              "tc.constraint_name JOIN information_schema.columns c ON c.table_schema = "
              "tc.table_schema AND c.table_name = tc.table_name AND c.column_name = "
              "kcu.column_name WHERE tc.constraint_type = 'PRIMARY KEY' AND tc.table_schema = "
              "current_schema() GROUP BY tc.table_name HAVING count(*) = 1 AND "
              "min(c.data_type) = 'bigint'",
              {}, [&](const FilaSql& f) { numeradas.emplace_back(f.Texto(0), f.Texto(1)); });
    for (const auto& [tabla, columna] : numeradas) {
        const CString funcion = tabla + "_numerar";
        servidor_->EjecutarNativo(
            "CREATE OR REPLACE FUNCTION " + funcion +
                "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW." + columna +
                " IS NULL THEN SELECT coalesce(max(" + columna + "), 0) + 1 INTO NEW." + columna +
                " FROM " + tabla + "; END IF; RETURN NEW; END $$; DROP TRIGGER IF EXISTS " +
                funcion + " ON " + tabla + "; CREATE TRIGGER " + funcion + " BEFORE INSERT ON " +
                tabla + " FOR EACH ROW EXECUTE FUNCTION " + funcion + "()",
            true);
    }
    if (nueva)
        EjecutarScript(sql::kSemilla);
    EjecutarScript(sql::kCatalogo);
    EjecutarScript("DELETE FROM modelo_version");
    Ejecutar("INSERT INTO modelo_version (version) VALUES (?)", {ValorSql(VersionEsquema())});
    t.Confirmar();
}

std::vector<CString> CBaseDatos::Tablas() {
    // The schema creates each table after those it references: its order is the order to fill.
    std::vector<CString> tablas;
    const std::string_view esquema(sql::kEsquema);
    constexpr std::string_view kCrear = "CREATE TABLE IF NOT EXISTS ";
    for (size_t p = esquema.find(kCrear); p != std::string_view::npos;
         p = esquema.find(kCrear, p + 1)) {
        const size_t inicio = p + kCrear.size();
        size_t fin = inicio;
        while (fin < esquema.size() &&
               (std::isalnum(static_cast<unsigned char>(esquema[fin])) || esquema[fin] == '_'))
            ++fin;
        tablas.emplace_back(std::string(esquema.substr(inicio, fin - inicio)));
    }
    return tablas;
}

CString CBaseDatos::MarcaCambios() {
    if (servidor_)
        return servidor_->MarcaCambios();
    // The engine's counter starts again on every connection: the connection is part of the mark.
    return CString::Formatted("%u:", conexion_) + Valor("PRAGMA data_version");
}

// ----- settings ---------------------------------------------------------------------------------

CString AfxAjuste(const CString& clave) {
    CBaseDatos* db = CBaseDatos::Actual();
    if (!db)
        return CString();
    return db->Valor("SELECT VALOR FROM AJUSTES WHERE CLAVE = ?", {clave});
}

void AfxFijarAjuste(const CString& clave, const CString& valor) {
    CBaseDatos* db = CBaseDatos::Actual();
    if (!db)
        throw CExcepcionBD("No hay ninguna base de datos abierta");
    db->Ejecutar("INSERT INTO AJUSTES (CLAVE, VALOR) VALUES (?, ?) "
                 "ON CONFLICT (CLAVE) DO UPDATE SET VALOR = excluded.VALOR",
                 {clave, valor});
}
