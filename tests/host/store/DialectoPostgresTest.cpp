#include "Modelo/store/BaseDatos.h"
#include "Modelo/store/DialectoSql.h"

#include <gtest/gtest.h>

TEST(DialectoPostgres, ParametersAreNumberedOutsideQuotesAndComments) {
    const auto t = TraducirParaPostgres("SELECT '?', \"A?\" FROM T -- ¿y esto?\n"
                                        "WHERE A = ? /* ? */ AND B IN (?, ?)");
    EXPECT_EQ(t.texto,
              "SELECT '?', \"a?\" FROM T -- ¿y esto?\nWHERE A = $1 /* ? */ AND B IN ($2, $3)");
    EXPECT_EQ(t.parametros, 3);
    // Numbered places keep their numbers; a bare one follows the highest.
    const auto n = TraducirParaPostgres("SELECT ?2, ?1 WHERE ?2 = ? OR ?10 = ?");
    EXPECT_EQ(n.texto, "SELECT $2, $1 WHERE $2 = $3 OR $10 = $11");
    EXPECT_EQ(n.parametros, 11);
    // An apostrophe doubled inside a literal does not end it.
    EXPECT_EQ(TraducirParaPostgres("SELECT 'O''BRIEN ?', ?").texto, "SELECT 'O''BRIEN ?', $1");
}

TEST(DialectoPostgres, SqliteWordsBecomeTheServers) {
    EXPECT_EQ(TraducirParaPostgres("CREATE TABLE T (N INTEGER PRIMARY KEY, R real, "
                                   "K TEXT) WITHOUT  ROWID")
                  .texto,
              "CREATE TABLE T (N BIGINT PRIMARY KEY, R DOUBLE PRECISION, K TEXT) ");
    // Only whole words: a column that starts with one is a name.
    EXPECT_EQ(TraducirParaPostgres("SELECT ifnull(REALES, 'real'), INTEGERS FROM T").texto,
              "SELECT coalesce(REALES, 'real'), INTEGERS FROM T");
    // SQLite's LIKE ignores case; the server's does not.
    EXPECT_EQ(TraducirParaPostgres("SELECT 1 WHERE A LIKE ? || '%'").texto,
              "SELECT 1 WHERE A ILIKE $1 || '%'");
    EXPECT_EQ(TraducirParaPostgres("INSERT OR IGNORE INTO T VALUES (1);").texto,
              "INSERT  INTO T VALUES (1) ON CONFLICT DO NOTHING");
    // A row already there is overwritten through the table's key.
    EXPECT_EQ(TraducirParaPostgres(
                  "-- municipios.sql\nINSERT OR REPLACE INTO Municipios (PROVINCIA, CODIGO,\n"
                  "  NOMBRE) VALUES ('33', '044', 'Oviedo');\n")
                  .texto,
              "-- municipios.sql\nINSERT  INTO Municipios (PROVINCIA, CODIGO,\n  NOMBRE) VALUES "
              "('33', '044', "
              "'Oviedo') ON CONFLICT ON CONSTRAINT municipios_pkey DO UPDATE SET PROVINCIA = "
              "EXCLUDED.PROVINCIA, CODIGO = EXCLUDED.CODIGO, NOMBRE = EXCLUDED.NOMBRE");
    // The other quotings of a name become the server's, folded as a bare name is.
    EXPECT_EQ(TraducirParaPostgres("SELECT [Valor], `Clave` FROM \"Ajustes\"").texto,
              "SELECT \"valor\", \"clave\" FROM \"ajustes\"");
    // Numbers glued to letters are copied whole, never mistaken for a word.
    EXPECT_EQ(TraducirParaPostgres("SELECT 1e5, 2REAL").texto, "SELECT 1e5, 2REAL");
}

TEST(DialectoPostgres, AScriptIsCutAtTheSemicolonsThatEndStatements) {
    const auto s = PartirScript("INSERT INTO T VALUES ('a;b'); -- fin; de línea\n"
                                "/* ; */ UPDATE T SET A = \"x;y\";;  \n;");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], "INSERT INTO T VALUES ('a;b')");
    EXPECT_EQ(s[1], " -- fin; de línea\n/* ; */ UPDATE T SET A = \"x;y\"");
    // An unclosed quote runs to the end: the server, not the cut, refuses it.
    EXPECT_EQ(PartirScript("SELECT 'a; SELECT 2").size(), 1u);
    EXPECT_TRUE(PartirScript(" -- nada\n ; ").empty());
}

TEST(DialectoPostgres, AServersPasswordIsNeverShown) {
    EXPECT_EQ(DestinoVisible("postgresql://ana:s3cr@to@servidor:5432/modelo"),
              "postgresql://ana:***@servidor:5432/modelo");
    EXPECT_EQ(DestinoVisible("postgres://ana@servidor/modelo?password=x&sslmode=require"),
              "postgres://ana@servidor/modelo?password=***&sslmode=require");
    EXPECT_EQ(DestinoVisible("postgresql:///modelo?host=/tmp/s&port=5"),
              "postgresql:///modelo?host=/tmp/s&port=5");
    // A file is shown as it is, even when its name looks like a password.
    EXPECT_EQ(DestinoVisible("/home/ana/a:b@c.db"), "/home/ana/a:b@c.db");
    EXPECT_FALSE(EsUriServidor("postgresql.db"));
    EXPECT_TRUE(EsUriServidor("postgres://x"));
}
