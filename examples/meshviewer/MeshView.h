#pragma once
// A window that draws one mesh through the GL device. Dragging with the left mouse button turns
// the mesh (its SetRotation, applied as the camera's view), the wheel moves the camera nearer or
// farther.

#include "GLDevice.h"
#include "Qor3D_Mesh.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>

#include <functional>
#include <map>
#include <memory>

namespace rozo::examples {

class MeshView : public QOpenGLWidget {
    Q_OBJECT
  public:
    // `build` fills a new mesh with its geometry; it runs each time the window gets a GL
    // context, which then also gets the textures made from `images` (by texture ID).
    MeshView(std::function<void(mesh::Qor3D_Mesh&)> build, std::map<int, QImage> images,
             QWidget* parent = nullptr);
    ~MeshView() override;

    mesh::Qor3D_Mesh* Mesh() const { return mesh_.get(); }
    float CameraDistance() const { return distance_; }

  protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // Centres the camera on the mesh at a distance that shows all of it.
    void fitCamera();
    // Frees the mesh's textures and the device while their context is current.
    void releaseGL();

    std::function<void(mesh::Qor3D_Mesh&)> build_;
    std::map<int, QImage> images_;
    std::unique_ptr<mesh::Qor3D_Mesh> mesh_;
    std::unique_ptr<mesh::GLDevice> device_;
    int turnX_ = -25, turnY_ = 35; // degrees: the front, right and top faces in view
    float distance_ = 3.2f;        // from the camera to the mesh's centre
    mesh::D3DVECTOR centre_{};     // of the mesh's bounding box
    float radius_ = 0.87f;         // of the sphere around that box
    QPoint lastMouse_;
};

} // namespace rozo::examples
