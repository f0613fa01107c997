#pragma once
// An array of trivially copyable elements that grows by doubling up to a cap on its number of
// elements; appending fails, the array unchanged, at the cap or when memory runs out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

template <typename T>
class CGrowArray {
  static_assert(std::is_trivially_copyable<T>::value, "elements are moved as bytes");

 public:
  explicit CGrowArray(size_t cap) : m_pData(nullptr), m_nSize(0), m_nCapacity(0), m_nCap(cap) {}
  ~CGrowArray() { free(m_pData); }

  CGrowArray(const CGrowArray&) = delete;
  CGrowArray& operator=(const CGrowArray&) = delete;

  bool Append(const T& value) {
    if (m_nSize == m_nCapacity && !Grow()) return false;
    m_pData[m_nSize++] = value;
    return true;
  }
  // Drops the last element; nothing when empty.
  void RemoveLast() {
    if (m_nSize > 0) m_nSize--;
  }

  // Hands the elements over to the caller, who frees them with free; the array is left empty.
  T* Release() {
    T* const data = m_pData;
    m_pData = nullptr;
    m_nSize = m_nCapacity = 0;
    return data;
  }

  // Frees the elements; the array is left empty.
  void Clear() { free(Release()); }

  size_t Size() const { return m_nSize; }
  T& operator[](size_t i) { return m_pData[i]; }
  const T& operator[](size_t i) const { return m_pData[i]; }
  T& Last() { return m_pData[m_nSize - 1]; }

 private:
  static constexpr size_t FIRST_CAPACITY = 256;

  bool Grow() {
    if (m_nCapacity >= m_nCap) return false;
    const size_t doubled = m_nCapacity == 0 ? FIRST_CAPACITY : m_nCapacity * 2;
    const size_t capacity = doubled < m_nCap ? doubled : m_nCap;
    size_t bytes = 0;
    if (__builtin_mul_overflow(capacity, sizeof(T), &bytes)) return false;
    T* const data = static_cast<T*>(realloc(m_pData, bytes));
    if (!data) return false;
    m_pData = data;
    m_nCapacity = capacity;
    return true;
  }

  T* m_pData;
  size_t m_nSize;
  size_t m_nCapacity;
  size_t m_nCap;
};
