// `db copy`: a whole database to another one and back, checked, or nothing at all.
#include "Cli.h"
#include "support/Motor.h"
#include "support/SqlDirecto.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

class CliCopiaBases : public CliDeclaracion {
protected:
    void SetUp() override {
        Declaracion("P1-10=B12345674 'P1-11=LA CASA DE ÑANDÚ, S.L.' P1-60=5 P1-64=1.000,00");
        auto s = Modelo("parties add --nif 12345678Z --name \"O'NEILL\" --second-surname MUÑOZ");
        ASSERT_EQ(s.estado, 0) << s.err;
    }
    // What the store holds seen through database `otra`.
    std::string EstadoDe(std::string otra) {
        std::swap(db, otra);
        std::string estado = Estado() + Modelo("parties list").out;
        std::swap(db, otra);
        return estado;
    }
};

TEST_F(CliCopiaBases, ToAnotherDatabaseAndBackIntoANewFileTableByTable) {
    const std::string medio = apoyo::BaseNueva(tmp.Ruta(), "medio.db");
    auto ida = Modelo("db copy --to '" + medio + "'");
    ASSERT_EQ(ida.estado, 0) << ida.err;
    EXPECT_TRUE(Contiene(ida.out, "DECLARACIONES\t1\n")) << ida.out;
    EXPECT_TRUE(Contiene(ida.out, "\nCASILLAS\t")) << ida.out;

    const std::string vuelta = tmp / "vuelta.db";
    auto regreso = apoyo::Ejecutar(std::string(MODELO_BIN_DIR) + "/modelo --db '" + vuelta +
                                   "' db copy --json --from '" + medio + "'");
    ASSERT_EQ(regreso.estado, 0) << regreso.err;
    const auto tablas = nlohmann::json::parse(regreso.out);
    ASSERT_EQ(tablas.size(), size_t(std::count(ida.out.begin(), ida.out.end(), '\n')));
    EXPECT_EQ(tablas[0]["tabla"], "AJUSTES");
    EXPECT_TRUE(tablas[0]["filas"].is_number());
    EXPECT_EQ(EstadoDe(vuelta), EstadoDe(db));

    // Now it holds somebody's declarations: only said plainly does a copy replace them.
    Nueva("871 --month 1 --year 2025");
    auto otra = Modelo("db copy --to '" + vuelta + "'");
    EXPECT_EQ(otra.estado, 2);
    EXPECT_TRUE(Contiene(otra.err, "no está vacía: tiene 1 declaración;")) << otra.err;
    EXPECT_TRUE(Contiene(otra.err, "--sobrescribir")) << otra.err;
    otra = Modelo("db copy --sobrescribir --to '" + vuelta + "'");
    EXPECT_EQ(otra.estado, 0) << otra.err;
    EXPECT_EQ(EstadoDe(vuelta), EstadoDe(db));
}

TEST_F(CliCopiaBases, AFailedCopyIntoANewFileLeavesNoFileAndNamesTheTable) {
    // A box left behind in a file by a program that did not enforce the declarations' keys.
    const std::string origen = tmp / "origen.db", nuevo = tmp / "nuevo.db";
    const std::string modelo = std::string(MODELO_BIN_DIR) + "/modelo --db '" + origen + "' ";
    ASSERT_EQ(apoyo::Ejecutar(modelo + "forms").estado, 0);
    apoyo::Sql(origen, "INSERT INTO CASILLAS VALUES ('8639999999999', 0, 10, 'HUÉRFANA')");
    auto s = apoyo::Ejecutar(modelo + "db copy --to '" + nuevo + "'");
    EXPECT_EQ(s.estado, 2);
    EXPECT_TRUE(Contiene(s.err, "La tabla CASILLAS no se ha podido copiar")) << s.err;
    for (const char* sufijo : {"", "-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(nuevo + sufijo)) << sufijo;
}

TEST_F(CliCopiaBases, RefusalsChangeNothingAndNeverShowThePassword) {
    const std::string antes = EstadoDe(db);
    auto s = Modelo("db copy --to 'postgresql://yo:secreto@127.0.0.1:1/nada'");
    EXPECT_EQ(s.estado, 2);
    EXPECT_TRUE(Contiene(s.err, "yo:***@")) << s.err;
    EXPECT_FALSE(Contiene(s.out + s.err, "secreto")) << s.err;

    EXPECT_TRUE(Contiene(Modelo("db copy --to '" + db + "'").err, "la misma base de datos"));
    EXPECT_EQ(Modelo("db copy").estado, 2);
    EXPECT_EQ(Modelo("db copy --to a.db --from b.db").estado, 2);
    const std::string falta = tmp / "falta.db";
    s = Modelo("db copy --sobrescribir --from '" + falta + "'");
    EXPECT_TRUE(Contiene(s.err, "no existe")) << s.err;
    EXPECT_FALSE(fs::exists(falta));
    EXPECT_EQ(EstadoDe(db), antes);
}

} // namespace
