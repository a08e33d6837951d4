// The program on a database server: a server that does not answer, a refused user, a
// connection lost in the middle of a change, each said for what it is, and nothing of a change
// half-written on the server; a new database made as a new file is.
#include "Modelo/store/BaseDatos.h"
#include "cli/Cli.h"
#include "support/SqlDirecto.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <thread>

namespace {

std::string Programa() {
    return std::string(MODELO_BIN_DIR) + "/modelo";
}

// `uri` with connection parameters added; libpq takes the last value a parameter is given.
std::string Con(const std::string& uri, const std::string& parametros) {
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + parametros;
}

class ServidorCli : public Cli {
protected:
    void SetUp() override {
        if (!apoyo::EnServidor())
            GTEST_SKIP() << "the failures of a server, run with MODELO_PRUEBA_SERVIDOR set";
    }
    apoyo::Salida En(const std::string& uri, const std::string& args) {
        return apoyo::Ejecutar("'" + Programa() + "' --db '" + uri + "' " + args);
    }
};

// A database of its own on the test server, so that what the test does to the connections on
// it meets no other test's; dropped at the end.
class BaseAparte {
public:
    BaseAparte() : nombre_("aparte_" + std::to_string(getpid())) {
        apoyo::Sql(apoyo::Servidor(), "DROP DATABASE IF EXISTS " + nombre_ + " WITH (FORCE)");
        apoyo::Sql(apoyo::Servidor(), "CREATE DATABASE " + nombre_);
        vigia_ = PQconnectdb(Uri().c_str());
    }
    ~BaseAparte() {
        PQfinish(vigia_);
        apoyo::Sql(apoyo::Servidor(), "DROP DATABASE IF EXISTS " + nombre_ + " WITH (FORCE)");
    }
    std::string Uri() const { return Con(apoyo::Servidor(), "dbname=" + nombre_); }
    bool Viva() const { return PQstatus(vigia_) == CONNECTION_OK; }
    // Ends every other connection to the database that has written in its open transaction;
    // whether there was one.
    bool CortarEscritores() {
        PGresult* r = PQexec(vigia_, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                     "WHERE datname = current_database() AND pid <> "
                                     "pg_backend_pid() AND backend_xid IS NOT NULL");
        const bool cortado = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0;
        PQclear(r);
        return cortado;
    }

private:
    std::string nombre_;
    PGconn* vigia_ = nullptr;
};

} // namespace

TEST_F(ServidorCli, AServerThatDoesNotAnswerIsSaidSoAndNothingIsDone) {
    const std::string vacia = tmp / "sin-servidor";
    std::filesystem::create_directory(vacia);
    for (const std::string& uri :
         {"postgresql:///modelo?host=" + vacia + "&port=5999",
          std::string("postgresql://modelo:clave-secreta@127.0.0.1:1/modelo"),
          std::string("postgres://127.0.0.1:1/modelo?password=clave-secreta")}) {
        SCOPED_TRACE(uri);
        for (const char* args : {"list", "new 863"}) {
            const auto s = En(uri, args);
            EXPECT_EQ(s.estado, 2);
            EXPECT_TRUE(s.out.empty()) << s.out;
            EXPECT_TRUE(Contiene(s.err, "no se puede conectar con el servidor")) << s.err;
            EXPECT_TRUE(Contiene(s.err, "no se ha cambiado nada")) << s.err;
            EXPECT_FALSE(Contiene(s.err, "clave-secreta")) << "a password shown: " << s.err;
            EXPECT_EQ(std::count(s.err.begin(), s.err.end(), '\n'), 1) << s.err;
        }
    }
}

TEST_F(ServidorCli, ARefusedUserOrPasswordIsSaidSo) {
    for (const std::string& quien :
         {std::string("user=clave&password=no-es-la-clave"), std::string("user=clave"),
          std::string("user=nadie_con_ese_nombre")}) {
        SCOPED_TRACE(quien);
        const auto s = En(Con(db, quien), "list");
        EXPECT_EQ(s.estado, 2);
        EXPECT_TRUE(Contiene(s.err, "ha rechazado el usuario o la contraseña")) << s.err;
        EXPECT_FALSE(Contiene(s.err, "no-es-la-clave")) << "a password shown: " << s.err;
        EXPECT_FALSE(Contiene(s.err, "no se puede conectar")) << s.err;
    }
    // The database was never reached, so nothing was made in it either.
    EXPECT_EQ(apoyo::Sql(db, "SELECT count(*) FROM information_schema.tables WHERE "
                             "table_schema = current_schema()"),
              "0\n");
}

// The window keeps its connection for hours; a server restarted meanwhile must cost the change
// in hand, said so, and no more.
TEST_F(ServidorCli, AConnectionLostInATransactionUndoesItAndTheNextChangeWorks) {
    Nueva("863");
    CBaseDatos base;
    base.Abrir(db);
    const std::string pid = base.Valor("SELECT pg_backend_pid()").str();
    ASSERT_FALSE(pid.empty());
    try {
        CBaseDatos::Transaccion t(base);
        base.Ejecutar("INSERT INTO AJUSTES (CLAVE, VALOR) VALUES ('a medias', '1')");
        ASSERT_EQ(apoyo::Sql(db, "SELECT pg_terminate_backend(" + pid + ")"), "t\n");
        base.Ejecutar("INSERT INTO AJUSTES (CLAVE, VALOR) VALUES ('a medias 2', '2')");
        t.Confirmar();
        ADD_FAILURE() << "a change on a lost connection was reported as saved";
    } catch (const CExcepcionBD& e) {
        EXPECT_EQ(e.Fallo(), FalloBD::ConexionPerdida) << e.what();
        const std::string texto = DescribirFalloBD(e, CString(db)).str();
        EXPECT_TRUE(Contiene(texto, "se ha perdido la conexión con el servidor")) << texto;
        EXPECT_TRUE(Contiene(texto, "no se ha cambiado nada")) << texto;
    }
    EXPECT_EQ(apoyo::Sql(db, "SELECT count(*) FROM AJUSTES WHERE CLAVE LIKE 'a medias%'"), "0\n");

    // A statement of its own (no transaction open) on a connection lost while idle.
    const std::string otro = base.Valor("SELECT pg_backend_pid()").str();
    ASSERT_EQ(apoyo::Sql(db, "SELECT pg_terminate_backend(" + otro + ")"), "t\n");
    try {
        base.Ejecutar("INSERT INTO AJUSTES (CLAVE, VALOR) VALUES ('suelta', '1')");
    } catch (const CExcepcionBD& e) {
        EXPECT_EQ(e.Fallo(), FalloBD::ConexionPerdida) << e.what();
    }

    // The connection is made anew for what comes next, and that is kept.
    {
        CBaseDatos::Transaccion t(base);
        base.Ejecutar("INSERT INTO AJUSTES (CLAVE, VALOR) VALUES ('despues', '1')");
        t.Confirmar();
    }
    EXPECT_EQ(apoyo::Sql(db, "SELECT VALOR FROM AJUSTES WHERE CLAVE = 'despues'"), "1\n");
    EXPECT_EQ(Modelo("list").estado, 0);
}

// An import of many rows, its connection ended by the server while it writes: the program says
// so and the declaration on the server is as it was.
TEST_F(ServidorCli, AConnectionLostDuringAnImportLeavesTheDeclarationAsItWas) {
    BaseAparte aparte;
    ASSERT_TRUE(aparte.Viva());
    const std::string uri = aparte.Uri();
    auto nueva = En(uri, "new 863 --month 3 --year 2024");
    ASSERT_EQ(nueva.estado, 0) << nueva.err;
    const std::string codigo = nueva.out.substr(0, 13);
    ASSERT_EQ(En(uri, "set " + codigo + " P1-10=B12345674").estado, 0);
    // Two files of different amounts, so that each import changes what the other left.
    for (int fichero = 0; fichero < 2; ++fichero) {
        std::string filas;
        for (int i = 0; i < 20000; ++i) {
            char linea[160];
            std::snprintf(linea, sizeof linea, "8632024%s%s%s%-49s%d%-20s%-20s%015d\n", "03",
                          "B12345674", "12345678Z", ("CLIENTE " + std::to_string(i)).c_str(), 1, "",
                          ("REF" + std::to_string(i)).c_str(), 100 + i + fichero * 7);
            filas += linea;
        }
        apoyo::Escribir(tmp / ("grande" + std::to_string(fichero)), filas);
    }
    const auto Estado = [&] {
        return En(uri, "show " + codigo).out +
               apoyo::Sql(uri, "SELECT ORDEN, CLAVE, VALOR FROM REGISTROS_ADICIONALES WHERE "
                               "CODIGO = '" +
                                   codigo + "' ORDER BY ORDEN");
    };

    int cortes = 0;
    for (int intento = 0; intento < 20 && cortes == 0; ++intento) {
        const std::string antes = Estado();
        const pid_t pid = apoyo::Lanzar({Programa(), "--db", uri, "import", codigo,
                                         tmp / ("grande" + std::to_string(intento % 2))},
                                        tmp / "salida");
        int estado = 0;
        bool cortado = false;
        while (waitpid(pid, &estado, WNOHANG) == 0)
            cortado = aparte.CortarEscritores() || cortado;
        const std::string salida = apoyo::Leer(tmp / "salida");
        if (!cortado) { // it ended before the cut: try again from where it left
            ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << salida;
            continue;
        }
        ++cortes;
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 2) << salida;
        EXPECT_TRUE(Contiene(salida, "se ha perdido la conexión con el servidor")) << salida;
        EXPECT_EQ(Estado(), antes);
    }
    EXPECT_GT(cortes, 0) << "no import was caught while it wrote";
}

// A new database on a server gets what a new file gets: the same tables, catalogue and sample
// data, read back the same by every reading command.
TEST_F(ServidorCli, AnEmptyDatabaseIsMadeAsANewFileIs) {
    const std::string fichero = tmp / "nueva.db";
    const std::vector<std::string> lecturas{"list",
                                            "parties list",
                                            "config show",
                                            "tariff 863 --date 01/03/2024",
                                            "tariff 871 --date 01/03/2024",
                                            "brackets 863 01/03/2023",
                                            "quota 871 1500.00 01/03/2023",
                                            "boxes --form 871"};
    for (const std::string& args : lecturas) {
        const auto enFichero = En(fichero, args), enServidor = En(db, args);
        EXPECT_EQ(enServidor.estado, enFichero.estado) << args << ": " << enServidor.err;
        EXPECT_EQ(enServidor.out, enFichero.out) << args;
    }
    CBaseDatos esquema;
    for (const CString& tabla : esquema.Tablas()) {
        const std::string cuenta = "SELECT count(*) FROM " + tabla.str();
        EXPECT_EQ(apoyo::Sql(db, cuenta), apoyo::Sql(fichero, cuenta)) << tabla.str();
    }
    EXPECT_NE(apoyo::Sql(db, "SELECT count(*) FROM CATALOGO_ERRORES"), "0\n");
    // The first codes of each form are those of a new file.
    EXPECT_EQ(Nueva("871"), "8710000000001");
}
