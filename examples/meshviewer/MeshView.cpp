/*
 * Builds a mesh and a GL device whenever the widget gets a GL context, then draws the mesh each
 * frame with its rotation folded into the view matrix. Mouse drags and the wheel change that view.
 * initializeGL creates both objects, and paintGL returns until they exist. The context's teardown
 * signal or the destructor frees them with the context current. turnX_ and turnY_ survive a
 * context change and are reapplied to the rebuilt mesh, while fitCamera recomputes centre_,
 * radius_ and distance_.
 */
#include "MeshView.h"

#include "CameraMatrices.h"
#include "GLTexture.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rozo::examples {
namespace {

using mesh::D3DMATRIX;

constexpr float kDegrees = std::numbers::pi_v<float> / 180;

// Starts from identity matrices (a zero translation) and fills in the cosine and sine entries of
// one rotation about X and one about Y, both in degrees.
D3DMATRIX turn(float degreesX, float degreesY) {
    const float cx = std::cos(degreesX * kDegrees), sx = std::sin(degreesX * kDegrees);
    const float cy = std::cos(degreesY * kDegrees), sy = std::sin(degreesY * kDegrees);
    D3DMATRIX rx = mesh::TranslationMatrix(0, 0, 0), ry = rx;
    rx._22 = cx, rx._23 = sx, rx._32 = -sx, rx._33 = cx;
    ry._11 = cy, ry._13 = -sy, ry._31 = sy, ry._33 = cy;
    return mesh::Multiply(ry, rx); // about Y first, then X
}

} // namespace

MeshView::MeshView(std::function<void(mesh::Qor3D_Mesh&)> build, std::map<int, QImage> images,
                   QWidget* parent)
    : QOpenGLWidget(parent), build_(std::move(build)), images_(std::move(images)) {
    setObjectName("MeshView");
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    setFormat(format);
}

MeshView::~MeshView() {
    // The context outlives this part of the widget: its end must not call back in here.
    if (context()) disconnect(context(), nullptr, this, nullptr);
    makeCurrent();
    releaseGL();
    doneCurrent();
}

void MeshView::releaseGL() {
    mesh_.reset();
    device_.reset();
}

void MeshView::initializeGL() {
    // If the context goes before the widget does, the objects tied to it are freed while it can
    // still be made current; a later initializeGL rebuilds them.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        releaseGL();
        doneCurrent();
    });
    mesh_ = std::make_unique<mesh::Qor3D_Mesh>();
    build_(*mesh_);
    mesh_->SetRotation(turnX_, turnY_, 0);
    fitCamera();
    device_ = std::make_unique<mesh::GLDevice>();
    device_->SetClearColor(0x1E2430);

    // Texture IDs are positions in the mesh's list: fill the gaps with an empty image's
    // stand-in so that every listed image keeps its ID.
    const int count = images_.empty() ? 0 : images_.rbegin()->first;
    for (int id = 1; id <= count; ++id) {
        QImage image = images_.count(id) ? images_[id] : QImage(1, 1, QImage::Format_RGBA8888);
        if (!images_.count(id)) image.fill(Qt::white);
        // 4 bytes a pixel: rows are tightly packed.
        image = image.convertToFormat(QImage::Format_RGBA8888);
        std::shared_ptr<mesh::GLTexture> texture;
        const mesh::HRESULT status =
            mesh::GLTexture::Create(image.width(), image.height(), image.constBits(),
                                    static_cast<std::size_t>(image.sizeInBytes()), texture);
        // A failed texture is still added, so the following IDs keep their positions.
        if (status < 0) qWarning("texture %d: GL device status %d", id, status);
        mesh_->AddTexture(texture);
    }
    mesh_->SetTextureUse(count > 0 ? 0 : 1); // 1 switches textures off
}

void MeshView::fitCamera() {
    // With no vertices, the camera keeps its previous or default values.
    if (mesh_->GetVertexCount() == 0) return;
    mesh::D3DVECTOR low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    for (std::int32_t id = 1; id <= mesh_->GetVertexCount(); ++id) {
        const auto v = mesh_->GetVertex(id);
        low = {std::min(low.x, v->x), std::min(low.y, v->y), std::min(low.z, v->Z)};
        high = {std::max(high.x, v->x), std::max(high.y, v->y), std::max(high.z, v->Z)};
    }
    centre_ = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    const float dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    // For the unit cube the diagonal is about 1.732, which gives radius 0.866 and distance 3.2,
    // the header's defaults. The floor keeps a single-point mesh from having a zero radius.
    radius_ = std::max(std::sqrt(dx * dx + dy * dy + dz * dz) / 2, 1e-3f);
    distance_ = 3.7f * radius_; // the whole mesh in view at any turn
}

void MeshView::paintGL() {
    if (!device_) return;
    const float aspect = height() > 0 ? float(width()) / float(height()) : 1.0f;
    device_->Clear();
    const D3DMATRIX camera = mesh::LookAtLH({0, 0, -distance_}, {0, 0, 0}, {0, 1, 0});
    const mesh::D3DVECTOR rotation = mesh_->GetRotation();
    const D3DMATRIX toCentre = mesh::TranslationMatrix(-centre_.x, -centre_.y, -centre_.z);
    // The camera sits on the negative Z axis and looks at the origin. The mesh is first shifted so
    // that its box centre lies at the origin, then turned, so the rotation acts on the view rather
    // than the world.
    device_->SetTransform(
        mesh::D3DTRANSFORMSTATE_VIEW,
        mesh::Multiply(mesh::Multiply(toCentre, turn(rotation.x, rotation.y)), camera));
    // Near and far planes scale with the mesh: for the cube at distance 3.2 they are about 0.0087
    // and 11.9.
    device_->SetTransform(
        mesh::D3DTRANSFORMSTATE_PROJECTION,
        mesh::PerspectiveFovLH(50 * kDegrees, aspect, radius_ / 100, distance_ + 10 * radius_));
    // Lines and triangles draw under the device's current world matrix.
    device_->SetTransform(mesh::D3DTRANSFORMSTATE_WORLD, mesh::TranslationMatrix(0, 0, 0));
    mesh_->Render(*device_);
}

void MeshView::mousePressEvent(QMouseEvent* event) {
    lastMouse_ = event->position().toPoint();
}

void MeshView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !mesh_) return;
    const QPoint now = event->position().toPoint();
    const QPoint delta = now - lastMouse_;
    lastMouse_ = now;
    // Half a degree per pixel. The tilt stays within 89 degrees either way.
    turnY_ = (turnY_ - delta.x() / 2) % 360;
    turnX_ = std::clamp(turnX_ - delta.y() / 2, -89, 89);
    mesh_->SetRotation(turnX_, turnY_, 0);
    update();
}

void MeshView::wheelEvent(QWheelEvent* event) {
    // A wheel notch reports 120, so one notch forward multiplies the distance by 0.9, turning 3.2
    // into 2.88.
    const float steps = event->angleDelta().y() / 120.0f;
    distance_ = std::clamp(distance_ * std::pow(0.9f, steps), 1.2f * radius_, 50 * radius_);
    update();
}

} // namespace rozo::examples
