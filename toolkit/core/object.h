// SPDX-License-Identifier: GPL-3.0-or-later
// The handle/body plumbing every toolkit class shares. A handle (VX_Object) owns exactly one
// body; the body (VX_Implementation) points back at its handle, or at none for a body that was
// made without one. Handle operations forward to the body and do nothing without one.
#pragma once

#include <memory>
#include <utility>

class VX_Object;

class VX_Implementation {
 public:
  VX_Implementation() = default;
  VX_Implementation(const VX_Implementation&) = delete;
  VX_Implementation& operator=(const VX_Implementation&) = delete;
  virtual ~VX_Implementation() = default;

  VX_Object* handle() const { return handle_; }

 private:
  friend class VX_Object;
  VX_Object* handle_ = nullptr;
};

class VX_Object {
 public:
  VX_Object(const VX_Object&) = delete;
  VX_Object& operator=(const VX_Object&) = delete;
  // A moved handle takes the body along and re-points the body's back pointer.
  VX_Object(VX_Object&& other) noexcept : body_(std::move(other.body_)) { adopt(); }
  VX_Object& operator=(VX_Object&& other) noexcept {
    if (this != &other) {
      body_ = std::move(other.body_);
      adopt();
    }
    return *this;
  }
  virtual ~VX_Object() {
    if (body_) body_->handle_ = nullptr;
  }

  VX_Implementation* body() const { return body_.get(); }
  explicit operator bool() const { return body_ != nullptr; }

 protected:
  explicit VX_Object(VX_Implementation* body = nullptr) : body_(body) { adopt(); }
  // Replaces the body (destroying the old one) and links the new one to this handle.
  void resetBody(VX_Implementation* body) {
    if (body == body_.get()) return;
    body_.reset(body);
    adopt();
  }
  // Gives up the body without destroying it.
  VX_Implementation* releaseBody() {
    if (body_) body_->handle_ = nullptr;
    return body_.release();
  }

 private:
  void adopt() {
    if (body_) body_->handle_ = this;
  }
  std::unique_ptr<VX_Implementation> body_;
};

// The typed body of a handle, or none.
template <class Body>
Body* bodyOf(const VX_Object* handle) {
  return handle ? static_cast<Body*>(handle->body()) : nullptr;
}
template <class Body>
Body* bodyOf(const VX_Object& handle) {
  return static_cast<Body*>(handle.body());
}
// The typed handle of a body, or none.
template <class Handle>
Handle* handleOf(const VX_Implementation* body) {
  return body ? static_cast<Handle*>(body->handle()) : nullptr;
}
