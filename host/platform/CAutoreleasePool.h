#pragma once
// The scope the framework's temporary objects live in. Nothing of ours is autoreleased, so
// the pool only marks the scope.

class CAutoreleasePool {
 public:
  CAutoreleasePool() {}
  ~CAutoreleasePool() {}
  CAutoreleasePool(const CAutoreleasePool&) = delete;
  CAutoreleasePool& operator=(const CAutoreleasePool&) = delete;
};
