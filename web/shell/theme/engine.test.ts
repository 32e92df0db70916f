import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { BUILT_IN_REGISTRY, BUILT_IN_THEMES, LITERARY_DARK } from './builtins';
import { themeDeclarations, themeToCss } from './css';
import { appliedThemeVariable, applyTheme, applyThemeById, getAppliedTheme, getFontFallbackNotes, resetAppliedTheme } from './apply';
import { resolveTheme } from './resolve';
import { sanitizeResolvedTheme } from './sanitize';
import { withFontFallback } from './fontStacks';
import { loadCustomThemes, loadRemovedBuiltIns, saveCustomThemes } from './storage';
import { duplicateThemeDefinition, selectionAfterDelete, withCustomTheme } from './themeActions';
import { themeSlug } from './ids';
import { localFontFaceCss } from './localFonts';
import { uiRootFontSize } from './uiFontSize';
import { ThemeResolveError, type ThemeDefinition } from './types';

const theme = (over: Partial<ThemeDefinition> & { id: string }): ThemeDefinition =>
  ({ schemaVersion: 2, name: over.id, group: 'dark', ...over }) as ThemeDefinition;

function themeRuleStyle(): CSSStyleDeclaration {
  const sheet = (document.getElementById('qs-theme') as HTMLStyleElement).sheet!;
  return (sheet.cssRules[0] as CSSStyleRule).style;
}

beforeEach(() => {
  resetAppliedTheme();
  document.head.innerHTML = '<meta name="theme-color" content="#0e0e18">';
  document.documentElement.removeAttribute('data-theme');
  document.documentElement.removeAttribute('data-qs-font-fallback');
});

describe('resolveTheme', () => {
  it('fills a theme that sets only the background from the base set', () => {
    const resolved = resolveTheme(theme({ id: 'user:night', color: { bg: '#000000' } }));
    expect(resolved.color.bg).toBe('#000000');
    expect(resolved.color.text).toBe(LITERARY_DARK.color.text);
    expect(resolved.typography.fonts).toEqual(LITERARY_DARK.typography.fonts);
    expect(resolved).toMatchObject({ id: 'user:night', name: 'user:night', schemaVersion: 2, group: 'dark' });
    expect(resolved).not.toHaveProperty('extends');
  });

  it('merges the chain root first and keeps the theme’s own identity', () => {
    const registry = {
      ...BUILT_IN_REGISTRY,
      'user:a': theme({ id: 'user:a', name: 'A', extends: 'paper-light', color: { muted: '#111111' } }),
    };
    const resolved = resolveTheme(theme({ id: 'user:b', name: 'B', group: 'light', extends: 'user:a' }), registry);
    expect(resolved).toMatchObject({ id: 'user:b', name: 'B', group: 'light' });
    expect(resolved.color.bg).toBe('#f4f1e8');
    expect(resolved.color.muted).toBe('#111111');
  });

  it('replaces lists instead of joining them', () => {
    const face = { family: 'X', src: 'data:font/woff2;base64,AAAA' };
    const registry = { ...BUILT_IN_REGISTRY, 'user:a': theme({ id: 'user:a', typography: { fontFaces: [face, face] } }) };
    const resolved = resolveTheme(theme({ id: 'user:b', extends: 'user:a', typography: { fontFaces: [face] } }), registry);
    expect(resolved.typography.fontFaces).toHaveLength(1);
  });

  it.each([
    ['a cycle', { 'user:a': theme({ id: 'user:a', extends: 'user:b' }), 'user:b': theme({ id: 'user:b', extends: 'user:a' }) }, 'user:a', 'CYCLE', 'Theme extends cycle at "user:a"'],
    ['a missing base', { 'user:a': theme({ id: 'user:a', extends: 'user:gone' }) }, 'user:a', 'MISSING_BASE', 'Missing base theme "user:gone" for "user:a"'],
  ])('throws ThemeResolveError for %s', (_name, custom, id, code, message) => {
    const registry: Record<string, ThemeDefinition> = { ...BUILT_IN_REGISTRY, ...custom };
    try {
      resolveTheme(registry[id], registry);
      throw new Error('no error');
    } catch (error) {
      expect(error).toBeInstanceOf(ThemeResolveError);
      expect((error as ThemeResolveError).code).toBe(code);
      expect((error as Error).message).toBe(message);
    }
  });

  // The theme engine applies built-ins without checking them again at start-up.
  it('resolves every built-in to a token set the checks leave unchanged', () => {
    for (const builtIn of BUILT_IN_THEMES) {
      const resolved = resolveTheme(builtIn);
      const { theme, issues } = sanitizeResolvedTheme(resolved);
      expect(issues, builtIn.id).toEqual([]);
      expect(theme, builtIn.id).toEqual(resolved);
    }
  });
});

describe('themeToCss', () => {
  it('writes the base tokens, cssVars and radius aliases in order', () => {
    const css = themeToCss(resolveTheme(LITERARY_DARK as ThemeDefinition));
    expect(css.startsWith(':root[data-theme="literary-dark"]{--qs-bg:#0e0e18;--qs-bg2:#121522;')).toBe(true);
    expect(css).toContain('--qs-serif:"Playfair Display", Georgia, serif;');
    expect(css).toContain('--qs-type-display:700 56px/1.2 "Playfair Display", Georgia, serif;');
    expect(css).toContain('--qs-canvas-edge-width:2;--qs-canvas-edge-color:#d4a847;--qs-canvas-edge-dash:;');
    expect(css).toContain('--color-text:var(--qs-text);--qs-r-xs:8px;--qs-r-sm:8px;--qs-r-md:12px;');
    expect(css).toContain('--qs-r-pill:9999px;}.qs-btn,.qs-mob-chrome-btn{border-radius:var(--qs-radius-md);clip-path:none;}');
    expect(css).toContain('*{scrollbar-width:thin;scrollbar-color:rgba(212,168,71,.35) rgba(255,255,255,.04);}');
    expect(css).toContain('::-webkit-scrollbar{width:8px;height:8px;}');
    expect(css).not.toContain('animation-duration');
  });

  it("lets noir-ink's cssVars win over its token value", () => {
    const declarations = themeDeclarations(resolveTheme(BUILT_IN_REGISTRY['noir-ink']));
    const lines = declarations.split(';').filter((d) => d.startsWith('--qs-line:'));
    expect(lines.at(-1)).toBe('--qs-line:var(--qs-overlay-06)');
  });

  it('adds the force-off motion rules only when asked', () => {
    const resolved = resolveTheme(theme({ id: 'user:still', motion: { reducedMotion: 'force-off' } }));
    expect(themeToCss(resolved)).toContain(
      ':root{--qs-motion-fast:0s;--qs-motion-base:0s;--qs-motion-slow:0s;}*,*::before,*::after{animation-duration:.01ms!important;',
    );
  });
});

describe('sanitizeResolvedTheme', () => {
  // Each hostile value sits where a theme file could put it; it must never reach the CSS.
  const hostile: Array<[string, ThemeDefinition]> = [
    ['a colour closing the rule', theme({ id: 'user:x', color: { bg: '#000;}body{display:none' } })],
    ['a colour loading a URL', theme({ id: 'user:x', color: { panel: 'url(https://evil.example/p.png)' } })],
    ['a radius with a declaration', theme({ id: 'user:x', radius: { md: '4px;background:url(x)' } })],
    ['a shadow with a URL', theme({ id: 'user:x', shadow: { lg: '0 0 0 url(https://evil.example)' } })],
    ['a font list breaking out', theme({ id: 'user:x', typography: { fonts: { serif: 'x}:root{--qs-bg:red' } } })],
    ['a type scale importing', theme({ id: 'user:x', typography: { scale: { h1: '@import url(https://evil.example/a.css)' } } })],
    ['an easing with a brace', theme({ id: 'user:x', motion: { easing: 'ease}*{color:red' } })],
    ['a dash with a semicolon', theme({ id: 'user:x', canvas: { edge: { dash: '4;color:red' } } })],
    ['a scrollbar colour with a URL', theme({ id: 'user:x', scrollbar: { thumb: 'url(x)' } })],
    ['a cssVar value with a URL', theme({ id: 'user:x', cssVars: { '--qs-bg': 'url(https://evil.example/x)' } })],
    ['a cssVar value closing the rule', theme({ id: 'user:x', cssVars: { '--qs-bg': 'red}body{display:none' } })],
    ['a cssVar name with a colon', theme({ id: 'user:x', cssVars: { '--a:red;--b': 'red' } })],
    ['a cssVar name without hyphens', theme({ id: 'user:x', cssVars: { 'background-image': 'red' } })],
    ['a shape outside the enumeration', theme({ id: 'user:x', shape: { button: 'round;}' as never } })],
    ['a non-number edge width', theme({ id: 'user:x', canvas: { edge: { width: '2;}' as never } } })],
    ['a remote font face', theme({ id: 'user:x', typography: { fontFaces: [{ family: 'X', src: 'https://evil.example/f.woff2' }] } })],
  ];

  it.each(hostile)('%s is refused and the base value kept', (_name, definition) => {
    const { theme: clean, issues } = sanitizeResolvedTheme(resolveTheme(definition));
    expect(issues.length).toBeGreaterThan(0);
    const css = themeToCss(clean);
    expect(css).not.toMatch(/url\(|@import|evil|display:none|body\{|color:red|--qs-bg:red/i);
    expect(css.match(/\{/g)?.length).toBe(css.match(/\}/g)?.length);
    expect(clean.typography.fontFaces).toEqual([]);
  });

  it('keeps a good theme whole', () => {
    const good = theme({
      id: 'user:good',
      color: { bg: '#101010', text: 'rgb(240 240 240)' },
      radius: { md: '6px' },
      shadow: { md: '0 2px 6px rgba(0,0,0,.3)' },
      typography: { fonts: { serif: "'Literata', serif" } },
      cssVars: { '--qs-panel': 'var(--qs-bg)', '--x-grad': 'linear-gradient(90deg, #000, #fff)' },
    });
    const { theme: clean, issues } = sanitizeResolvedTheme(resolveTheme(good));
    expect(issues).toEqual([]);
    expect(clean.typography.fonts.serif).toBe('"Literata", serif');
    expect(clean.cssVars['--x-grad']).toBe('linear-gradient(90deg, #000, #fff)');
  });
});

describe('applyTheme and applyThemeById', () => {
  it('applies through the CSSOM: data-theme, the style element last in the head, the meta and the stored id', () => {
    document.head.appendChild(document.createElement('link'));
    expect(applyThemeById('paper-light')).toBe('paper-light');
    const root = document.documentElement;
    expect(root.getAttribute('data-theme')).toBe('paper-light');
    expect(document.head.lastElementChild?.id).toBe('qs-theme');
    expect(themeRuleStyle().getPropertyValue('--qs-bg').trim()).toBe('#f4f1e8');
    expect(document.querySelector('meta[name="theme-color"]')?.getAttribute('content')).toBe('#f4f1e8');
    expect(localStorage.getItem('quillstead:theme')).toBe('paper-light');
    expect(getAppliedTheme()?.id).toBe('paper-light');
  });

  it('answers the applied root rule\'s custom properties as written there, without asking for computed style', () => {
    expect(appliedThemeVariable('--bg')).toBe('');
    applyThemeById('paper-light');
    for (const name of ['--bg', '--text', '--qs-bg']) {
      expect(appliedThemeVariable(name)).toBe(themeRuleStyle().getPropertyValue(name).trim());
    }
    expect(appliedThemeVariable('--bg')).toBe('#f4f1e8');
    expect(appliedThemeVariable('--no-such-token')).toBe('');
  });

  it('leaves the document untouched when the same theme is applied again', () => {
    applyThemeById('sage-dusk');
    const style = document.getElementById('qs-theme')!;
    const rule = (style as HTMLStyleElement).sheet!.cssRules[0];
    applyThemeById('sage-dusk');
    expect((style as HTMLStyleElement).sheet!.cssRules[0]).toBe(rule);
  });

  it.each([
    ['an unknown id', 'solarized', {}],
    ['a non-slug user id', 'user:"]{}*{color:red}', {}],
    ['a user id nobody stored', 'user:missing', {}],
    ['a custom theme with a missing base', 'user:orphan', { 'user:orphan': theme({ id: 'user:orphan', extends: 'user:gone' }) }],
    ['a custom theme in a cycle', 'user:a', { 'user:a': theme({ id: 'user:a', extends: 'user:b' }), 'user:b': theme({ id: 'user:b', extends: 'user:a' }) }],
  ])('falls back to literary-dark for %s', (_name, id, custom) => {
    expect(applyThemeById(id, custom)).toBe('literary-dark');
    expect(document.documentElement.getAttribute('data-theme')).toBe('literary-dark');
  });

  it('applies a stored custom theme with its hostile values refused', () => {
    const custom = { 'user:mine': theme({ id: 'user:mine', color: { bg: '#222222', text: 'red;}*{display:none' } }) };
    expect(applyThemeById('user:mine', custom)).toBe('user:mine');
    const style = themeRuleStyle();
    expect(style.getPropertyValue('--qs-bg').trim()).toBe('#222222');
    expect(style.getPropertyValue('--qs-text').trim()).toBe('#f0ede7');
  });

  it('applies a custom theme again when its values change under the same id, and after a reset', () => {
    const first = { 'user:mine': theme({ id: 'user:mine', color: { bg: '#222222' } }) };
    applyThemeById('user:mine', first);
    applyThemeById('user:mine', first);
    expect(themeRuleStyle().getPropertyValue('--qs-bg').trim()).toBe('#222222');
    const sheet = () => (document.getElementById('qs-theme') as HTMLStyleElement).sheet!;
    const ruleCount = sheet().cssRules.length;
    applyThemeById('user:mine', { 'user:mine': theme({ id: 'user:mine', color: { bg: '#333333' } }) });
    expect(themeRuleStyle().getPropertyValue('--qs-bg').trim()).toBe('#333333');
    expect(sheet().cssRules.length).toBe(ruleCount); // replaced, not piled up
    document.getElementById('qs-theme')?.remove();
    document.documentElement.removeAttribute('data-theme');
    resetAppliedTheme();
    applyThemeById('user:mine', { 'user:mine': theme({ id: 'user:mine', color: { bg: '#333333' } }) });
    expect(document.documentElement.getAttribute('data-theme')).toBe('user:mine');
    expect(themeRuleStyle().getPropertyValue('--qs-bg').trim()).toBe('#333333');
  });

  it('keeps the applied theme when the wanted one needs remote fonts', () => {
    applyThemeById('ember-rust');
    const remote = {
      'user:web': theme({ id: 'user:web', typography: { fontFaces: [{ family: 'Web', src: 'https://fonts.example/w.woff2' }] } }),
    };
    expect(applyThemeById('user:web', remote)).toBe('ember-rust');
    expect(document.documentElement.getAttribute('data-theme')).toBe('ember-rust');
  });

  it('falls back to the default stack for a family this device lacks', () => {
    const resolved = resolveTheme(theme({ id: 'user:f', typography: { fonts: { serif: '"Nowhere Serif", serif' } } }));
    const { theme: used, notes } = withFontFallback(resolved, () => false);
    expect(used.typography.fonts.serif).toBe('"Playfair Display", Georgia, serif');
    expect(notes).toEqual([{ role: 'serif', requested: '"Nowhere Serif", serif', used: '"Playfair Display", Georgia, serif' }]);
    applyTheme(theme({ id: 'user:f', typography: { fonts: { serif: '"Nowhere Serif", serif' } } }));
    expect(document.documentElement.getAttribute('data-qs-font-fallback')).toBe('serif');
    expect(getFontFallbackNotes()[0].role).toBe('serif');
  });
});

describe('storage', () => {
  it('reads only slug-keyed custom themes, with the id forced to the key', () => {
    localStorage.setItem(
      'quillstead:custom-themes',
      JSON.stringify({
        'user:ok': theme({ id: 'user:other' }),
        'user:"]{}': theme({ id: 'user:x' }),
        'paper-light': theme({ id: 'paper-light' }),
        'user:list': [],
      }),
    );
    expect(Object.keys(loadCustomThemes())).toEqual(['user:ok']);
    expect(loadCustomThemes()['user:ok'].id).toBe('user:ok');
  });

  it.each([['not json', '{'], ['an array', '[1]'], ['a string', '"x"']])('reads %s as no custom themes', (_name, raw) => {
    localStorage.setItem('quillstead:custom-themes', raw);
    expect(loadCustomThemes()).toEqual({});
  });

  it('removes the key for an empty map and filters hidden built-ins', () => {
    saveCustomThemes({ 'user:a': theme({ id: 'user:a' }) });
    saveCustomThemes({});
    expect(localStorage.getItem('quillstead:custom-themes')).toBeNull();
    localStorage.setItem('quillstead:removed-builtins', JSON.stringify(['noir-ink', 'bogus', 3]));
    expect(loadRemovedBuiltIns()).toEqual(['noir-ink']);
  });
});

describe('theme actions helpers', () => {
  it.each([
    ['My Night!', 'my-night'],
    ['user:Ash & Ember', 'ash-ember'],
    ['"]{}*', 'theme'],
    ['', 'theme'],
  ])('themeSlug(%j) is %j', (id, slug) => expect(themeSlug(id)).toBe(slug));

  it('stores a custom theme under a user: slug id', () => {
    const { id, themes } = withCustomTheme({}, theme({ id: 'Evil"]{x}' }));
    expect(id).toBe('user:evil-x');
    expect(themes[id].id).toBe(id);
  });

  it('duplicates a built-in extending literary-dark', () => {
    const copy = duplicateThemeDefinition({}, 'paper-light', 'paper copy', 'Paper copy');
    expect(copy).toMatchObject({ id: 'user:paper-copy', name: 'Paper copy', extends: 'literary-dark', group: 'light' });
    expect(duplicateThemeDefinition({}, 'nope', 'x', 'x')).toBeNull();
  });

  it('refuses to hide the last visible built-in and falls back to the first visible one', () => {
    const base = { themeId: 'noir-ink', themePreviewId: null, customThemes: {} };
    const five = ['literary-dark', 'noir-ink', 'paper-light', 'sapphire-night', 'sage-dusk'];
    expect(selectionAfterDelete({ ...base, removedBuiltInThemes: five }, 'ember-rust')).toBeNull();
    const after = selectionAfterDelete({ ...base, removedBuiltInThemes: ['literary-dark'] }, 'noir-ink');
    expect(after).toMatchObject({ themeId: 'paper-light', removedBuiltInThemes: ['literary-dark', 'noir-ink'] });
  });

  it('deleting the selected user theme selects the first visible built-in', () => {
    const state = { themeId: 'user:a', themePreviewId: 'user:a', customThemes: { 'user:a': theme({ id: 'user:a' }) }, removedBuiltInThemes: [] };
    expect(selectionAfterDelete(state, 'user:a')).toEqual({
      themeId: 'literary-dark',
      themePreviewId: null,
      customThemes: {},
      removedBuiltInThemes: [],
    });
  });
});

describe('device fonts and interface size', () => {
  it('writes only allow-listed families and data URLs into font faces', () => {
    const css = localFontFaceCss([
      { id: 'userfont:a', family: 'My Font', role: 'serif', mime: 'font/woff2', dataUrl: 'data:font/woff2;base64,AAAA' },
      { id: 'userfont:b', family: 'Bad"}body{x', role: 'sans', mime: 'font/woff', dataUrl: 'data:font/woff;base64,AAAA' },
      { id: 'userfont:c', family: 'Far', role: 'sans', mime: 'font/woff', dataUrl: 'https://evil.example/f.woff' },
    ]);
    expect(css).toBe('@font-face{font-family:"My Font";src:url("data:font/woff2;base64,AAAA") format("woff2");font-display:swap;}');
  });

  it.each([
    [16, null],
    [18, '18px'],
    [12, '12px'],
    [200, '32px'],
    ['18', null],
    [Number.NaN, null],
  ])('uiFontSize %j gives %j', (size, expected) => expect(uiRootFontSize(size)).toBe(expected));
});

describe('theme-init.js', () => {
  const script = readFileSync(join(__dirname, '../../public/theme-init.js'), 'utf8');
  const run = () => new Function(script)();

  it.each([
    [null, 'literary-dark', '#0e0e18'],
    ['paper-light', 'paper-light', '#f4f1e8'],
    ['sapphire-night', 'sapphire-night', '#0b1324'],
    ['solarized', 'literary-dark', '#0e0e18'],
    ['user:"]{}*{x', 'literary-dark', '#0e0e18'],
  ])('stored %j paints %s', (stored, id, bg) => {
    if (stored !== null) localStorage.setItem('quillstead:theme', stored);
    run();
    expect(document.documentElement.getAttribute('data-theme')).toBe(id);
    expect(document.getElementById('qs-theme-fouc')?.textContent).toContain(`:root[data-theme="${id}"]{--qs-bg:${bg};`);
    expect(document.querySelector('meta[name="theme-color"]')?.getAttribute('content')).toBe(bg);
  });

  it('sets only data-theme for a stored user: id', () => {
    localStorage.setItem('quillstead:theme', 'user:my-night');
    run();
    expect(document.documentElement.getAttribute('data-theme')).toBe('user:my-night');
    expect(document.getElementById('qs-theme-fouc')).toBeNull();
  });

  it('swallows blocked storage', () => {
    const spy = vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('blocked');
    });
    expect(run).not.toThrow();
    spy.mockRestore();
  });
});
