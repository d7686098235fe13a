#pragma once
// An unbounded multi-producer, multi-consumer FIFO without locks (Michael and Scott's queue).
//
// Reclamation: there is no garbage collector, so a dequeued node (the old dummy) may still
// be read by threads that were inside an operation when it was unlinked. Every operation
// counts itself in `active_`; a node unlinked while others are inside goes onto a retired
// list, and whoever finds itself the only thread inside frees that list (the scheme of a
// "threads in pop" counter). Once unlinked, a node cannot be reached by threads that start
// later: the tail never lags behind the head. Whatever is still retired at destruction is
// freed then. Nodes are never reused, so the exchanges are free of the ABA problem.
#include <atomic>
#include <utility>

#include "game/core/Prelude.h"

namespace game {

template <class T>
class LockFreeQueue {
public:
    LockFreeQueue() {
        Node* dummy = new Node();
        head_.store(dummy);
        tail_.store(dummy);
    }
    ~LockFreeQueue() {
        DeleteRetired(retired_.exchange(nullptr));
        for (Node* n = head_.load(); n;) {
            Node* next = n->next.load();
            delete n;
            n = next;
        }
    }
    LockFreeQueue(const LockFreeQueue&) = delete;
    LockFreeQueue& operator=(const LockFreeQueue&) = delete;

    void Enqueue(T value) {
        Node* node = new Node(std::move(value));
        active_.fetch_add(1);
        for (;;) {
            Node* t = tail_.load();
            Node* next = t->next.load();
            if (next) {
                CompareAndSwap(tail_, t, next);  // the tail lags: help it along
                continue;
            }
            if (CompareAndSwap(t->next, static_cast<Node*>(nullptr), node)) {
                CompareAndSwap(tail_, t, node);  // failure is harmless: someone else advanced it
                break;
            }
        }
        Leave(nullptr);
    }

    bool TryDequeue(T& value) {
        value = T();
        active_.fetch_add(1);
        for (;;) {
            Node* h = head_.load();
            Node* t = tail_.load();
            Node* next = h->next.load();
            if (h == t) {
                if (!next) {
                    Leave(nullptr);
                    return false;
                }
                CompareAndSwap(tail_, t, next);
                continue;
            }
            if (!next || head_.load() != h) continue;  // inconsistent snapshot
            if (CompareAndSwap(head_, h, next)) {
                // Only the winner touches the value; `next` is now the dummy, whose value is stale.
                value = std::move(next->value);
                Leave(h);
                return true;
            }
        }
    }

    T DequeueOrDefault() {
        T value;
        TryDequeue(value);
        return value;
    }

    template <class P>
    static bool CompareAndSwap(std::atomic<P*>& location, P* expected, P* replacement) {
        return location.compare_exchange_strong(expected, replacement);
    }

private:
    struct Node {
        Node() = default;
        explicit Node(T v) : value(std::move(v)) {}
        std::atomic<Node*> next{nullptr};
        T value{};
        // Link of the retired list; separate from `next`, which late readers may still follow.
        Node* nextRetired = nullptr;
    };

    // Ends an operation, freeing `unlinked` (may be null) and the retired list when no other
    // thread is inside.
    void Leave(Node* unlinked) {
        if (active_.load() == 1) {
            Node* retired = retired_.exchange(nullptr);
            if (active_.fetch_sub(1) == 1)
                DeleteRetired(retired);
            else if (retired)
                Retire(retired);  // someone came in meanwhile and may see these
            delete unlinked;
        } else {
            if (unlinked) {
                unlinked->nextRetired = nullptr;
                Retire(unlinked);
            }
            active_.fetch_sub(1);
        }
    }
    // Pushes a chain of retired nodes (linked by nextRetired) onto the retired list.
    void Retire(Node* first) {
        Node* last = first;
        while (last->nextRetired) last = last->nextRetired;
        Node* top = retired_.load();
        do {
            last->nextRetired = top;
        } while (!retired_.compare_exchange_weak(top, first));
    }
    static void DeleteRetired(Node* n) {
        while (n) {
            Node* next = n->nextRetired;
            delete n;
            n = next;
        }
    }

    std::atomic<Node*> head_{nullptr};
    std::atomic<Node*> tail_{nullptr};
    std::atomic<int> active_{0};
    std::atomic<Node*> retired_{nullptr};
};

}  // namespace game
