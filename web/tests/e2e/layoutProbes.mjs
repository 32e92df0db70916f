// Geometry and colour probes that run inside the page, shared by the browser
// suite (Playwright in Chromium) and the desktop suite (WebKitGTK through the
// remote inspector). Each probe is one self-contained function: it is sent to
// the page as its source text, so it may use nothing from this module.

export const THEMES = ['literary-dark', 'noir-ink', 'paper-light', 'sapphire-night', 'sage-dusk', 'ember-rust'];
/** A desktop, a short window (phone mode), a phone. */
export const SIZES = [
  [1400, 900],
  [900, 450],
  [420, 800],
];

/** Phone-sized windows show the phone shell, with its bottom bar in place of the top bar. */
export const phoneSized = ([width, height]) => width < 768 || (width < 960 && height < 500);
/** The phone shell's pages reached from its "More" screen rather than by a tab of their own. */
export const PHONE_MORE_PAGES = ['planning', 'analytics', 'settings'];

/** The phone shell's bottom bar: its tabs, pairs that overlap, tabs outside the window, labels cut inside their tab. */
export function phoneBarLayout() {
  const bar = document.querySelector('[data-testid="mobile-bottomnav"]');
  if (!bar) return { present: false };
  const tabs = [...bar.querySelectorAll('[role="tab"]')].map((el) => ({ name: el.dataset.testid, el, r: el.getBoundingClientRect() }));
  const overlaps = [];
  for (let i = 0; i < tabs.length; i++) {
    for (let j = i + 1; j < tabs.length; j++) {
      const a = tabs[i].r;
      const b = tabs[j].r;
      if (Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5) overlaps.push(`${tabs[i].name} × ${tabs[j].name}`);
    }
  }
  const outside = tabs.filter(({ r }) => r.width < 2 || r.left < -0.5 || r.right > window.innerWidth + 0.5 || r.top < -0.5 || r.bottom > window.innerHeight + 0.5).map((t) => t.name);
  const cut = tabs
    .filter(({ el, r }) => {
      const label = el.querySelector('.qs-mob-tab__label')?.getBoundingClientRect();
      return !label || label.width === 0 || label.left < r.left - 0.5 || label.right > r.right + 0.5;
    })
    .map((t) => t.name);
  return { present: true, names: tabs.map((t) => t.name), overlaps, outside, cut };
}

/** Boxes of the top bar's visible items; pairs that overlap; items outside the window or cut inside their own box. */
export function topBarLayout() {
  const bar = document.querySelector('header.topbar');
  if (!bar) return { present: false };
  const seen = (el) => {
    const r = el.getBoundingClientRect();
    const style = getComputedStyle(el);
    return r.width > 2 && r.height > 2 && style.visibility !== 'hidden' && style.display !== 'none' && Number(style.opacity) > 0;
  };
  const named = [];
  const add = (el, name) => el && seen(el) && named.push({ name, el });
  add(bar.querySelector('.topbar-brand img'), 'wordmark');
  add(bar.querySelector('.topbar-project-chip'), 'project');
  add(bar.querySelector('.qs-sync-chip'), 'sync');
  for (const el of bar.querySelectorAll('.topnav > *')) add(el, `nav:${el.dataset.page ?? el.className.split(' ').pop()}`);
  for (const el of bar.querySelectorAll('.topbar-end > *')) add(el, `end:${el.dataset.page ?? el.className.split(' ')[0]}`);
  const boxes = named.map(({ name, el }) => {
    const r = el.getBoundingClientRect();
    return { name, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
  const overlaps = [];
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const a = boxes[i];
      const b = boxes[j];
      const w = Math.min(a.right, b.right) - Math.max(a.left, b.left);
      const h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      if (w > 0.5 && h > 0.5) overlaps.push(`${a.name} × ${b.name}`);
    }
  }
  const outside = boxes.filter((b) => b.left < -0.5 || b.right > window.innerWidth + 0.5).map((b) => b.name);
  // A tab whose label or badge runs past its own edge (its content is wider than its box).
  const cut = named.filter(({ el }) => el.scrollWidth > el.clientWidth + 1 && el.tagName === 'BUTTON').map(({ name }) => name);
  return { present: true, names: boxes.map((b) => b.name), overlaps, outside, cut };
}

/**
 * The wordmark file as the bar shows it: where its drawing lies against its
 * own box, whether it still holds lettering as text (an image sees none of
 * the page's fonts, so such text is set in whatever serif the system has),
 * and the image's drawn size in the bar.
 */
export async function wordmarkLayout() {
  const img = document.querySelector('header.topbar .topbar-brand img');
  const source = img?.getAttribute('src') ?? '/brand/logo-wordmark.svg';
  const text = await (await fetch(source)).text();
  const svg = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
  const host = document.createElement('div');
  host.style.cssText = 'position:fixed;left:0;top:0;width:1271px;height:308px;visibility:hidden;pointer-events:none';
  const placed = document.importNode(svg, true);
  host.appendChild(placed);
  document.body.appendChild(host);
  try {
    const [vx, vy, vw, vh] = placed.getAttribute('viewBox').split(/[\s,]+/).map(Number);
    let left = Infinity;
    let top = Infinity;
    let right = -Infinity;
    let bottom = -Infinity;
    for (const shape of placed.querySelectorAll('path, circle, rect, ellipse, polygon, line, text')) {
      const b = shape.getBBox();
      const half = (Number(shape.getAttribute('stroke-width')) || 0) / 2;
      left = Math.min(left, b.x - half);
      top = Math.min(top, b.y - half);
      right = Math.max(right, b.x + b.width + half);
      bottom = Math.max(bottom, b.y + b.height + half);
    }
    const drawn = img ? img.getBoundingClientRect() : null;
    return {
      viewBox: [vx, vy, vw, vh],
      drawing: { left, top, right, bottom },
      fits: left >= vx && top >= vy && right <= vx + vw && bottom <= vy + vh,
      textElements: placed.querySelectorAll('text').length,
      image: img ? { loaded: img.complete && img.naturalWidth > 0, width: drawn.width, height: drawn.height, natural: [img.naturalWidth, img.naturalHeight] } : null,
    };
  } finally {
    host.remove();
  }
}

/**
 * Whether the dialog's text and buttons stay inside its padding (`inset`
 * pixels from its left and right edges) and inside the window; the text
 * is measured line by line, so text running past the edge is caught.
 */
export function dialogLayout({ selector, inset }) {
  const dialog = document.querySelector(selector);
  if (!dialog) return { present: false };
  const box = dialog.getBoundingClientRect();
  const problems = [];
  const within = (r, what) => {
    if (r.width === 0 || r.height === 0) return;
    if (r.left < box.left + inset - 0.5) problems.push(`${what} starts ${(box.left + inset - r.left).toFixed(1)} px inside the left padding`);
    if (r.right > box.right - inset + 0.5) problems.push(`${what} ends ${(r.right - box.right + inset).toFixed(1)} px inside the right padding`);
  };
  const walker = document.createTreeWalker(dialog, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.textContent.trim()) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const r of range.getClientRects()) within(r, `"${node.textContent.trim().slice(0, 30)}"`);
  }
  for (const button of dialog.querySelectorAll('button')) {
    const r = button.getBoundingClientRect();
    within(r, `button "${button.textContent.trim()}"`);
    if (r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5) problems.push(`button "${button.textContent.trim()}" is cut by the dialog's top or bottom`);
  }
  if (box.left < -0.5 || box.right > window.innerWidth + 0.5 || box.top < -0.5 || box.bottom > window.innerHeight + 0.5) {
    problems.push(`the dialog (${Math.round(box.left)}, ${Math.round(box.top)} – ${Math.round(box.right)}, ${Math.round(box.bottom)}) leaves the window`);
  }
  if (dialog.scrollWidth > dialog.clientWidth + 1) problems.push('the dialog scrolls sideways');
  return { present: true, width: box.width, problems };
}

/** The centre of the element is the element itself to a pointer (nothing covers it, it is on screen). */
export function hittable(selector) {
  const el = document.querySelector(selector);
  if (!el) return false;
  const r = el.getBoundingClientRect();
  if (r.width === 0 || r.height === 0) return false;
  const x = r.left + r.width / 2;
  const y = r.top + r.height / 2;
  if (x < 0 || y < 0 || x > window.innerWidth || y > window.innerHeight) return false;
  const hit = document.elementFromPoint(x, y);
  return hit === el || el.contains(hit);
}

/**
 * The text and background colours of every drop-down list shown, as the
 * page draws them: the background laid over each ancestor's background down
 * to the theme's, and the contrast of the text on it.
 */
export function dropDownColours() {
  const parse = (text) => {
    const m = /rgba?\(([^)]+)\)/.exec(text);
    if (!m) return null;
    const parts = m[1].split(/[\s,/]+/).filter(Boolean).map(Number);
    return { r: parts[0], g: parts[1], b: parts[2], a: parts.length > 3 ? parts[3] : 1 };
  };
  const over = (top, under) => ({ r: top.r * top.a + under.r * (1 - top.a), g: top.g * top.a + under.g * (1 - top.a), b: top.b * top.a + under.b * (1 - top.a), a: 1 });
  const lum = ({ r, g, b }) => {
    const lin = (c) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
  };
  const ratio = (a, b) => {
    const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
  };
  const probe = document.createElement('span');
  probe.style.color = 'var(--qs-bg)';
  document.body.appendChild(probe);
  const base = parse(getComputedStyle(probe).color);
  probe.remove();
  return [...document.querySelectorAll('select')]
    .filter((el) => el.getBoundingClientRect().width > 0)
    .map((el) => {
      const layers = [];
      for (let node = el; node && node.nodeType === 1; node = node.parentElement) {
        const colour = parse(getComputedStyle(node).backgroundColor);
        if (colour && colour.a > 0) layers.push(colour);
      }
      const background = layers.reduceRight((under, layer) => over(layer, under), base);
      const style = getComputedStyle(el);
      const text = over(parse(style.color), background);
      return {
        label: el.getAttribute('aria-label') ?? el.className ?? '',
        color: style.color,
        background: `rgb(${background.r.toFixed(0)}, ${background.g.toFixed(0)}, ${background.b.toFixed(0)})`,
        appearance: style.appearance || style.webkitAppearance,
        colorScheme: style.colorScheme,
        contrast: ratio(text, background),
      };
    });
}

/** A probe as a script expression, for engines reached through the remote inspector. */
export function probeExpression(probe, arg) {
  return `(${probe.toString()})(${arg === undefined ? '' : JSON.stringify(arg)})`;
}
