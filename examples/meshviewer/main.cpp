// Shows a mesh through the GL device: the textured cube, or the mesh text file named on the
// command line (as SaveTOVtxt writes it), textured by the image files named after it (texture
// IDs 1, 2, ...; IDs without an image get a checker).
//
//     meshviewer [mesh.txt [texture1.png texture2.png ...]]

#include "CubeMesh.h"
#include "MeshText.h"
#include "MeshView.h"

#include "RunError.h"

#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>

#include <memory>

using namespace rozo;

namespace {

// A face of the cube: its colour, a border, an arrow that points up and its name.
QImage faceImage(const examples::CubeFace& face) {
    QImage image(128, 128, QImage::Format_RGBA8888);
    const QColor color(QRgb(face.color));
    image.fill(color);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color.lighter(160), 8));
    painter.drawRect(image.rect().adjusted(4, 4, -4, -4));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color.darker(170));
    painter.drawPolygon(QPolygon({{64, 18}, {86, 48}, {42, 48}}));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 56, 128, 50), Qt::AlignCenter, face.name);
    return image;
}

QImage checker(int id) {
    QImage image(64, 64, QImage::Format_RGBA8888);
    const QColor a = QColor::fromHsv((id * 67) % 360, 160, 230), b = a.darker(140);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixelColor(x, y, ((x / 16 + y / 16) % 2) ? a : b);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    std::function<void(mesh::Qor3D_Mesh&)> build;
    std::map<int, QImage> images;
    QString title = "Mesh viewer - cube";
    if (args.isEmpty()) {
        build = [](mesh::Qor3D_Mesh& m) { examples::AddCube(m); };
        for (std::size_t f = 0; f < examples::kCubeFaces.size(); ++f)
            images[int(f) + 1] = faceImage(examples::kCubeFaces[f]);
    } else {
        auto source = std::make_shared<mesh::Qor3D_Mesh>();
        try {
            mesh::LoadMeshText(args[0].toStdString(), *source);
        } catch (const RunError& e) {
            QMessageBox::critical(nullptr, "Mesh viewer",
                                  QFileInfo(args[0]).fileName() + ": " + e.what());
            return 1;
        }
        int maxID = 0;
        for (int i = 1; i <= source->GetTriangleCount(); ++i)
            maxID = std::max(maxID, source->GetTriangle(i)->TextureID);
        for (int i = 1; i <= source->GetRectangleCount(); ++i)
            maxID = std::max(maxID, source->GetRectangle(i)->TextureID);
        // Texture IDs beyond the images get a checker each, up to a sensible number.
        maxID = std::min(std::max<int>(maxID, int(args.size()) - 1), 64);
        for (int id = 1; id <= maxID; ++id) {
            QImage image;
            if (id < args.size() && !image.load(args[id])) {
                QMessageBox::critical(nullptr, "Mesh viewer",
                                      QFileInfo(args[id]).fileName() + ": not a readable image");
                return 1;
            }
            images[id] = image.isNull() ? checker(id) : image;
        }
        build = [source](mesh::Qor3D_Mesh& m) { m.AddMesh(*source); };
        title = "Mesh viewer - " + QFileInfo(args[0]).fileName();
    }

    examples::MeshView view(build, images);
    view.setWindowTitle(title);
    view.resize(640, 480);
    view.show();
    return app.exec();
}
