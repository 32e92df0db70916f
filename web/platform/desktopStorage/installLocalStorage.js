// @ts-check
// The desktop program's `localStorage`: its web-process extension runs this
// script once per document of ours, before any page script, and calls the
// function it evaluates to with the native object that reaches the
// program's own store. The function makes a script Proxy the window's
// `localStorage` (the engine's JIT handles it far faster than a native object
// whose every property lookup calls out) and installs the `storage` event
// dispatcher. The build embeds this file in the extension as it is: it is a
// plain script, not a module, whose value is the function.
//
// It takes every built-in it uses now, so a page that replaces them later
// can neither break the storage nor look into it.
//
// The read cache is good for one count of the store's shared change counter,
// which costs one native call with nothing to convert (the engine will not
// let the page see memory it did not allocate, so the mapping itself cannot
// be shown to script). A write answers the count just before its own bump:
// when that is the count the cache was good for, no other write has been
// counted in between and the cache, with this write in it, is good for the
// next count.
//
// The cache keeps what was read or written, not what is known to be absent
// once it was removed (a document's update log writes and removes a key per
// keystroke), and at most CACHE_BUDGET code units of keys and values: past
// it, the entries cached longest ago are let go and read again when asked for.

/**
 * The native object behind the page's storage. Every argument is already a
 * string (or, for `key`, an unsigned index) when it is called.
 * @typedef {object} NativeStorage
 * @property {(key: string) => string | null} get
 * @property {(key: string, value: string) => number} set The count before this write's own bump, or -1 when nothing was written.
 * @property {(key: string) => number} remove As `set`.
 * @property {() => number} clear As `set`.
 * @property {(index: number) => string | null} key
 * @property {() => number} length
 * @property {() => string[]} keys
 * @property {() => number} count The shared change counter, or -1 when there is none and nothing may be cached.
 * @property {(key: string, expected: string | null, value: string) => number} compareAndSet As `set`, or -2 when the
 *   key held something other than `expected` (null: absent) and nothing was written.
 */

(/** @param {NativeStorage} native */ function installLocalStorage(native) {
  'use strict';
  const define = Object.defineProperty;
  const create = Object.create;
  /** @type {<F extends (...args: any[]) => any>(method: F) => (self: unknown, ...args: Parameters<F>) => ReturnType<F>} */
  const uncurry = Function.prototype.bind.bind(Function.prototype.call);
  const nativeGet = uncurry(native.get);
  const nativeSet = uncurry(native.set);
  const nativeRemove = uncurry(native.remove);
  const nativeClear = uncurry(native.clear);
  const nativeKey = uncurry(native.key);
  const nativeLength = uncurry(native.length);
  const nativeKeys = uncurry(native.keys);
  const nativeCount = uncurry(native.count);
  const nativeCompareAndSet = uncurry(native.compareAndSet);
  const MapType = Map;
  /** @type {(map: Map<string, string | null>, key: string) => string | null | undefined} */
  const mapGet = uncurry(Map.prototype.get);
  /** @type {(map: Map<string, string | null>, key: string, value: string | null) => unknown} */
  const mapSet = uncurry(Map.prototype.set);
  /** @type {(map: Map<string, string | null>, key: string) => boolean} */
  const mapDelete = uncurry(Map.prototype.delete);
  /** @type {(map: Map<string, string | null>) => Iterator<string>} */
  const mapKeys = uncurry(Map.prototype.keys);
  /** @type {(iterator: Iterator<string>) => IteratorResult<string>} */
  const iteratorNext = uncurry(Object.getPrototypeOf(new Map().keys()).next);
  /** Code units of keys and values the read cache may hold. */
  const CACHE_BUDGET = 4 * 1024 * 1024;
  const {
    get: reflectGet,
    set: reflectSet,
    has: reflectHas,
    deleteProperty: reflectDelete,
    ownKeys: reflectOwnKeys,
    getOwnPropertyDescriptor: reflectDescriptor,
    defineProperty: reflectDefine,
  } = Reflect;
  const ProxyType = Proxy;
  const TypeErrorType = TypeError;
  const StorageEventType = StorageEvent;
  const storagePrototype = Storage.prototype;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const target = window;

  /** @type {Map<string, string | null>} */
  let cache = new MapType();
  /** Code units of the keys and values in `cache`. */
  let cached = 0;
  let counted = -1;

  const dropCache = () => {
    cache = new MapType();
    cached = 0;
  };
  /** @param {string | null | undefined} value */
  const unitsOf = (value) => (typeof value === 'string' ? value.length : 0);
  /** @param {string} key */
  const forget = (key) => {
    const old = mapGet(cache, key);
    if (old === undefined) return;
    mapDelete(cache, key);
    cached -= key.length + unitsOf(old);
  };
  /**
   * @param {string} key
   * @param {string | null} value
   */
  const remember = (key, value) => {
    forget(key);
    const units = key.length + unitsOf(value);
    if (units > CACHE_BUDGET) return;
    // The oldest entries make room first.
    while (cached + units > CACHE_BUDGET) {
      const oldest = iteratorNext(mapKeys(cache));
      if (oldest.done) break;
      forget(oldest.value);
    }
    mapSet(cache, key, value);
    cached += units;
  };

  /** @param {string} key */
  const read = (key) => {
    const now = nativeCount(native);
    if (now < 0) return nativeGet(native, key);
    if (now !== counted) {
      dropCache();
      counted = now;
    }
    let value = mapGet(cache, key);
    if (value === undefined) {
      value = nativeGet(native, key);
      remember(key, value);
    }
    return value;
  };
  /**
   * `key` undefined: the store was cleared. A negative count: nothing written.
   * @param {string | undefined} key
   * @param {string | null} value
   * @param {number} countedBefore
   */
  const wrote = (key, value, countedBefore) => {
    if (countedBefore < 0) return;
    if (countedBefore === counted) {
      counted = countedBefore + 1;
      if (key === undefined) dropCache();
      else if (value === null) forget(key);
      else remember(key, value);
    } else {
      dropCache();
      counted = -1;
    }
  };
  /** @type {(key: string, value: string) => void} */
  const setItem = (key, value) => wrote(key, value, nativeSet(native, key, value));
  /** @type {(key: string) => void} */
  const removeItem = (key) => wrote(key, null, nativeRemove(native, key));

  /** @type {object} */
  let storage;
  /**
   * @param {unknown} self
   * @param {number} count
   * @param {number} needed
   */
  const check = (self, count, needed) => {
    if (self !== storage) throw new TypeErrorType('Can only call Storage methods on instances of Storage');
    if (count < needed) throw new TypeErrorType('Not enough arguments');
  };
  const members = {
    /** @param {unknown} key */
    getItem(key) {
      check(this, arguments.length, 1);
      return read(`${key}`);
    },
    /**
     * @param {unknown} key
     * @param {unknown} value
     */
    setItem(key, value) {
      check(this, arguments.length, 2);
      setItem(`${key}`, `${value}`);
    },
    /** @param {unknown} key */
    removeItem(key) {
      check(this, arguments.length, 1);
      removeItem(`${key}`);
    },
    /**
     * Our own addition to the interface: writes `value` only when the key
     * still holds `expected` (null: absent), judged by the store under its
     * write lock, so a write another window made after this one's read is
     * never overwritten unseen. Answers whether it wrote (or the key already
     * held `value`).
     * @param {unknown} key
     * @param {unknown} expected
     * @param {unknown} value
     */
    compareAndSetItem(key, expected, value) {
      check(this, arguments.length, 3);
      const name = `${key}`;
      const text = `${value}`;
      const countedBefore = nativeCompareAndSet(native, name, expected === null ? null : `${expected}`, text);
      if (countedBefore === -2) {
        // The store holds a write this window has not read: read afresh.
        dropCache();
        counted = -1;
        return false;
      }
      wrote(name, text, countedBefore);
      return true;
    },
    clear() {
      check(this, 1, 0);
      wrote(undefined, null, nativeClear(native));
    },
    /** @param {unknown} index */
    key(index) {
      check(this, arguments.length, 1);
      return nativeKey(native, /** @type {number} */ (index) >>> 0); // unsigned long: modulo 2^32
    },
    get length() {
      check(this, 1, 0);
      return nativeLength(native);
    },
  };
  // The members sit between the object and Storage.prototype, whose own
  // methods would refuse our object.
  const shelf = create(storagePrototype);
  for (const name of reflectOwnKeys(members)) {
    const member = /** @type {PropertyDescriptor} */ (reflectDescriptor(members, name));
    member.enumerable = false;
    reflectDefine(shelf, name, member);
  }
  const base = create(shelf);

  // A key is a property unless something on the prototype chain has its
  // name ("getItem", "toString"), as the standard's named properties behave.
  /**
   * @param {string | symbol} name
   * @returns {name is string}
   */
  const isKey = (name) => typeof name === 'string' && !reflectHas(base, name);
  storage = new ProxyType(base, {
    get(t, name, receiver) {
      if (!isKey(name)) return reflectGet(t, name, receiver);
      const value = read(name);
      return value === null ? undefined : value;
    },
    set(t, name, value, receiver) {
      if (typeof name !== 'string') return reflectSet(t, name, value, receiver);
      setItem(name, `${value}`);
      return true;
    },
    has(t, name) {
      return isKey(name) ? read(name) !== null : reflectHas(t, name);
    },
    deleteProperty(t, name) {
      if (!isKey(name)) return reflectDelete(t, name);
      removeItem(name);
      return true;
    },
    ownKeys(t) {
      /** @type {(string | symbol)[]} */
      const names = [];
      const keys = nativeKeys(native);
      for (let i = 0; i < keys.length; i++) if (!reflectHas(base, keys[i])) names[names.length] = keys[i];
      const own = reflectOwnKeys(t);
      for (let i = 0; i < own.length; i++) names[names.length] = own[i];
      return names;
    },
    getOwnPropertyDescriptor(t, name) {
      if (!isKey(name)) return reflectDescriptor(t, name);
      const value = read(name);
      return value === null ? undefined : { value, writable: true, enumerable: true, configurable: true };
    },
    defineProperty(t, name, descriptor) {
      if (!isKey(name)) return reflectDefine(t, name, descriptor);
      if ('get' in descriptor || 'set' in descriptor) return false;
      setItem(name, `${descriptor.value}`);
      return true;
    },
    getPrototypeOf() {
      return storagePrototype;
    },
  });

  define(target, 'localStorage', { configurable: true, enumerable: true, get: () => storage });
  // Fires `storage` for a change made in another window; a window property so
  // the program reaches it in whichever document the window shows now. A
  // page calling it itself only gets an untrusted event, as with dispatchEvent.
  define(target, '__qsLocalStorageChanged', {
    /**
     * @param {string | null} key
     * @param {string | null} oldValue
     * @param {string | null} newValue
     * @param {string} url
     */
    value(key, oldValue, newValue, url) {
      const event = new StorageEventType('storage', { key, oldValue, newValue, url });
      // The event's own storageArea must be an engine Storage; ours is not.
      define(event, 'storageArea', { value: storage, enumerable: true });
      dispatch.call(target, event);
    },
  });
});
