#include "ui/planner/sketchfile.h"

#include <QDir>
#include <QSaveFile>

#include "core/controller/program.h"
#include "core/controller/sketch.h"

SketchSaved saveSketch(const QString& folder, const Plan& plan, const PlanResult& result,
                       const QString& decimalSeparator, const QString& planName)
{
    const std::string sep = decimalSeparator.toStdString();
    const controller::ControllerInput input = controller::controllerInput(plan, result);
    const controller::Program program = controller::buildProgram(input, sep);
    const std::string name = planName.isEmpty() ? std::string("presepio") : planName.toStdString();
    const controller::Sketch sketch = controller::exportSketch(input, program, name);
    if (!sketch.error.empty())
        return {QStringLiteral("Lo sketch non si può scrivere: %1")
                    .arg(QString::fromStdString(sketch.error).replace(QLatin1Char('\n'), QLatin1Char(' '))),
                {}};
    const QString dir = QDir(folder).filePath(QString::fromStdString(sketch.folder));
    const QString path = QDir(dir).filePath(QString::fromStdString(sketch.fileName));
    QSaveFile file(path);
    const auto size = static_cast<qint64>(sketch.text.size());
    if (!QDir().mkpath(dir))
        return {QStringLiteral("Lo sketch non si può scrivere in «%1»: la cartella non si può creare.")
                    .arg(QDir::toNativeSeparators(dir)),
                {}};
    if (!file.open(QIODevice::WriteOnly) || file.write(sketch.text.data(), size) != size || !file.commit())
        return {QStringLiteral("Lo sketch non si può scrivere in «%1»: %2.")
                    .arg(QDir::toNativeSeparators(path), file.errorString()),
                {}};
    return {{}, path};
}
