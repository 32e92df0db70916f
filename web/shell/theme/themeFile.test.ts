import { BUILT_IN_THEMES } from './builtins';
import { parseThemeFile, validateThemeObject } from './themeFile';
import { importThemeFile, missingThemeSections, prepareImportedTheme, themeFileText, uniqueThemeCopy, type ImportNotice } from './themeImport';
import type { ThemeDefinition } from './types';

const minimal = { schemaVersion: 2 as const, id: 'night-owl', name: 'Night Owl', group: 'dark' as const };
const withColors = (color: Record<string, unknown>) => ({ ...minimal, color });

// English texts of the notices, written out here rather than taken from the dictionary the code reads.
const EN: Record<string, string> = {
  'settings.themesImportTooLarge': 'Theme file is too large (max 1 MB).',
  'settings.themesImportFailed': 'Could not import theme',
  'settings.themesImportGarbage': 'That file does not look like a theme.',
  'settings.themesImportOk': 'Looks good — fonts, shapes, and colors check out.',
  'settings.themesImportFilledGaps': 'Loaded, but filled {n} gaps from the default theme.',
  'settings.themesImportFilledGapsDetail': 'Filled from default: {sections}',
  'settings.themesImportErrJson': "Couldn't read this file — it isn't valid theme JSON.",
  'settings.themesImportErrNoColors': "Couldn't use this file — it's missing the colors section.",
  'settings.themesImportErrBadColor': "A color value in this theme isn't safe to use.",
  'settings.themesImportErrBadValue': "A size or timing value in this theme isn't valid.",
  'settings.themesImportErrBadShadow': "A shadow value in this theme isn't safe to use.",
  'settings.themesImportErrBadFont': "A font setting in this theme isn't valid.",
  'settings.themesImportErrRemoteFont': 'This theme needs online fonts. That arrives in a later update — stay on your current theme.',
  'settings.themesImportErrBadType': "A text-size setting in this theme isn't valid.",
  'settings.themesImportErrBadMotion': "A motion setting in this theme isn't valid.",
  'settings.themesImportErrBadCanvas': "A canvas setting in this theme isn't valid.",
  'settings.themesImportErrBadIcons': "An icon setting in this theme isn't valid.",
  'settings.themesImportErrBadCss': "A custom style value in this theme isn't safe to use.",
  'settings.themesImportErrUnknownKey': "This file has unknown fields the app doesn't understand.",
  'settings.themesImportErrSchema': "This file doesn't match the theme format.",
  'settings.themesImportErrPath': 'Problem near: {detail}',
  'settings.themesImported': 'Imported theme',
  'settings.themesSectionColor': 'colors',
  'settings.themesSectionShape': 'shapes',
  'settings.themesSectionTypography': 'fonts',
  'settings.themesSectionMotion': 'motion',
  'settings.themesSectionScrollbar': 'scrollbars',
  'settings.themesSectionCanvas': 'canvas',
  'settings.themesSectionIcons': 'icons',
  'settings.themesContrastBadge': 'Contrast',
  'settings.themesContrastAAA': 'AAA',
  'settings.themesContrastAA': 'AA',
  'settings.themesContrastLow': 'Low',
  'settings.themesContrastClamped': 'Text was hard to read — we nudged it to a safe level.',
  'settings.themesContrastUseOriginal': 'Use original anyway',
};
const t = (key: string, values: Record<string, string | number> = {}) =>
  (EN[key] ?? key).replace(/\{(\w+)\}/g, (_, name: string) => String(values[name] ?? `{${name}}`));

const FONT_DATA = 'data:font/woff2;base64,d09GMgABAAAAAA==';

describe('parseThemeFile', () => {
  // [what, file text, first issue code, its path, its message (or a part of it)]
  const refused: [string, string, string, string, string | RegExp][] = [
    ['not JSON', '{"schemaVersion": 2,', 'INVALID_JSON', '', 'File is not valid JSON'],
    ['an unknown top-level key', JSON.stringify({ ...minimal, script: 'x' }), 'UNKNOWN_KEY', 'script', /script/],
    ['an unknown nested key', JSON.stringify({ ...minimal, canvas: { edge: { glow: true } } }), 'UNKNOWN_KEY', 'canvas.edge.glow', /glow/],
    ['schema version 1', JSON.stringify({ ...minimal, schemaVersion: 1 }), 'SCHEMA_INVALID', 'schemaVersion', /2/],
    ['an empty id', JSON.stringify({ ...minimal, id: '' }), 'SCHEMA_INVALID', 'id', /./],
    ['an unknown group', JSON.stringify({ ...minimal, group: 'neon' }), 'SCHEMA_INVALID', 'group', /./],
    ['colors that are not an object', JSON.stringify({ ...minimal, color: 'red' }), 'MISSING_SECTION_COLOR', 'color', /./],
    ['a colour that is a number', JSON.stringify(withColors({ bg: 12 })), 'MISSING_SECTION_COLOR', 'color.bg', /./],
    ['a url() colour', JSON.stringify(withColors({ bg: 'url(https://evil.example/x.png)' })), 'BAD_COLOR_VALUE', 'color.bg', 'Forbidden construct in color at color.bg'],
    ['a colour that closes the rule', JSON.stringify(withColors({ text: 'red} body{display:none' })), 'BAD_COLOR_VALUE', 'color.text', 'Forbidden construct in color at color.text'],
    ['an escaped url', JSON.stringify(withColors({ accent: 'u\\72l(x)' })), 'BAD_COLOR_VALUE', 'color.accent', 'Forbidden construct in color at color.accent'],
    ['a colour name', JSON.stringify(withColors({ muted: 'chartreuse' })), 'BAD_COLOR_VALUE', 'color.muted', 'Invalid color at color.muted'],
    ['a radius with a unit that is no length', JSON.stringify({ ...minimal, radius: { md: '12vw' } }), 'BAD_SCALAR_VALUE', 'radius.md', 'Invalid scalar unit at radius.md'],
    ['a duration with a semicolon', JSON.stringify({ ...minimal, motion: { durationFast: '1s;color:red' } }), 'BAD_SCALAR_VALUE', 'motion.durationFast', 'Forbidden construct in scalar at motion.durationFast'],
    ['a shadow with two colours', JSON.stringify({ ...minimal, shadow: { md: '0 4px 12px #fff rgba(0, 0, 0, .5)' } }), 'BAD_SHADOW_VALUE', 'shadow.md[0]', 'Multiple colors in shadow layer'],
    ['a shadow with two layers, the second bad', JSON.stringify({ ...minimal, shadow: { lg: '0 1px 2px #000, 0 2px bogus' } }), 'BAD_SHADOW_VALUE', 'shadow.lg[1]', 'Invalid shadow token "bogus"'],
    ['an empty shadow', JSON.stringify({ ...minimal, shadow: { sm: ' ' } }), 'BAD_SHADOW_VALUE', 'shadow.sm', 'Forbidden construct in shadow at shadow.sm'],
    ['a font family with a brace', JSON.stringify({ ...minimal, typography: { fonts: { serif: 'Georgia}' } } }), 'BAD_FONT_FAMILY', 'typography.fonts.serif', 'Invalid font family at typography.fonts.serif'],
    [
      'a remote font face',
      JSON.stringify({ ...minimal, typography: { fontFaces: [{ family: 'Lora', src: 'https://fonts.example/lora.woff2' }] } }),
      'REMOTE_FONT_PHASE1',
      'typography.fontFaces[0].src',
      'Remote https fonts are not supported until the theme CDN (Phase 2) at typography.fontFaces[0].src',
    ],
    [
      'a font face from a file path',
      JSON.stringify({ ...minimal, typography: { fontFaces: [{ family: 'Lora', src: 'file:///etc/passwd' }] } }),
      'BAD_FONT_SRC',
      'typography.fontFaces[0].src',
      'Font src must be data:font/* in Phase 1 at typography.fontFaces[0].src',
    ],
    ['a type scale that imports', JSON.stringify({ ...minimal, typography: { scale: { body: '16px @import x' } } }), 'BAD_TYPE_SCALE', 'typography.scale.body', 'Forbidden construct'],
    ['an easing with a brace', JSON.stringify({ ...minimal, motion: { easing: 'ease}' } }), 'BAD_EASING', 'motion.easing', 'Invalid easing'],
    ['a dash with var()', JSON.stringify({ ...minimal, canvas: { edge: { dash: 'var(--x)' } } }), 'BAD_DASH', 'canvas.edge.dash', 'Forbidden construct in dash'],
    ['an unknown icon set', JSON.stringify({ ...minimal, icons: { setId: 'fancy' } }), 'BAD_ICON_SET', 'icons.setId', 'Unknown icon setId "fancy"'],
    ['a custom property without two hyphens', JSON.stringify({ ...minimal, cssVars: { 'qs-bg': 'red' } }), 'BAD_CSS_VAR_KEY', 'cssVars.qs-bg', 'CSS var keys must start with --'],
    ['a custom property with a semicolon', JSON.stringify({ ...minimal, cssVars: { '--qs-bg': 'red;color:blue' } }), 'BAD_CSS_VAR_VALUE', 'cssVars.--qs-bg', 'Forbidden construct in cssVars.--qs-bg'],
    ['a custom property that closes the rule', JSON.stringify({ ...minimal, cssVars: { '--x': '1px} body{opacity:0' } }), 'BAD_CSS_VAR_VALUE', 'cssVars.--x', 'Forbidden construct in cssVars.--x'],
    ['a custom property that fetches through image-set', JSON.stringify({ ...minimal, cssVars: { '--x': 'image-set("https://evil.example/a.png" 1x)' } }), 'BAD_CSS_VAR_VALUE', 'cssVars.--x', 'Forbidden construct in cssVars.--x'],
    ['nesting far deeper than a theme', JSON.stringify({ ...minimal, cssVars: JSON.parse('['.repeat(40) + ']'.repeat(40)) }), 'SCHEMA_INVALID', '(root)', /Nested/],
  ];

  it.each(refused)('refuses %s', (_what, text, code, path, message) => {
    const result = parseThemeFile(text);
    expect(result.ok).toBe(false);
    if (result.ok) return;
    expect(result.errors[0]).toMatchObject({ code, path });
    if (typeof message === 'string') expect(result.errors[0].message).toBe(message);
    else expect(result.errors[0].message).toMatch(message);
  });

  it('takes a minimal theme and a full one, with var() allowed only in custom properties', () => {
    expect(parseThemeFile(JSON.stringify(minimal))).toEqual({ ok: true, theme: minimal });
    const full = {
      ...minimal,
      extends: 'paper-light',
      color: { bg: '#101010', text: 'rgba(240, 237, 231, 0.95)', accent: 'hsl(40deg 60% 55%)', semantic: { info: 'oklch(0.7 0.1 250)' } },
      radius: { sm: '0', md: '0.75rem' },
      shadow: { md: 'inset 0 4px 12px rgba(0,0,0,.15), 0 1px 0 #fff' },
      typography: { fonts: { serif: '"Iowan Old Style", Georgia, serif' }, fontFaces: [{ family: 'Lora', src: FONT_DATA, weight: '400' }] },
      motion: { durationBase: '160ms', easing: 'cubic-bezier(0.2, 0, 0, 1)' },
      canvas: { edge: { dash: '4 2', width: 2 } },
      icons: { setId: 'literary' },
      cssVars: { '--qs-bg2': 'var(--qs-bg)', '--color-text': 'color-mix(in srgb, #fff 80%, #000)' },
    };
    expect(parseThemeFile(JSON.stringify(full)).ok).toBe(true);
  });

  it('accepts every built-in exported as a file', () => {
    for (const theme of BUILT_IN_THEMES) {
      expect(parseThemeFile(themeFileText(theme))).toMatchObject({ ok: true });
    }
  });

  it('reports every bad value, in the fixed order', () => {
    const result = validateThemeObject({ ...minimal, icons: { setId: 'x' }, color: { bg: 'nope' }, radius: { sm: 'x' } });
    expect(result.ok ? [] : result.errors.map((e) => e.path)).toEqual(['color.bg', 'radius.sm', 'icons.setId']);
  });
});

describe('copies and gaps', () => {
  const stored = (...ids: [string, string][]) =>
    Object.fromEntries(ids.map(([id, name]) => [id, { ...minimal, id, name }])) as Record<string, ThemeDefinition>;

  it('names copies " (copy)", then " (copy 2)", with ids "-copy", then "-copy-2"', () => {
    expect(uniqueThemeCopy('user:night-owl', 'Night Owl', {})).toEqual({ id: 'user:night-owl-copy', name: 'Night Owl (copy)' });
    const taken = stored(['user:night-owl', 'Night Owl'], ['user:night-owl-copy', 'Night Owl (copy)']);
    expect(uniqueThemeCopy('user:night-owl', 'Night Owl', taken)).toEqual({ id: 'user:night-owl-copy-2', name: 'Night Owl (copy 2)' });
  });

  it('gives an imported theme a user slug id, a trimmed name, and a copy when the id is taken', () => {
    expect(prepareImportedTheme({ ...minimal, id: 'My Theme!', name: '  Dusk  ' }, {})).toMatchObject({ id: 'user:my-theme', name: 'Dusk' });
    expect(prepareImportedTheme({ ...minimal, name: '   ' }, {}, 'Imported theme').name).toBe('Imported theme');
    const again = prepareImportedTheme(minimal as ThemeDefinition, stored(['user:night-owl', 'Night Owl']));
    expect(again).toMatchObject({ id: 'user:night-owl-copy', name: 'Night Owl (copy)' });
  });

  it('counts absent and empty sections as gaps', () => {
    expect(missingThemeSections({ ...minimal, color: {}, shape: { button: 'pill' } } as ThemeDefinition)).toEqual([
      'color',
      'typography',
      'motion',
      'scrollbar',
      'canvas',
      'icons',
    ]);
  });
});

describe('importThemeFile', () => {
  function harness(existing: Record<string, ThemeDefinition> = {}) {
    const themes: Record<string, ThemeDefinition> = { ...existing };
    const notices: ImportNotice[] = [];
    const previews: string[] = [];
    const deps = {
      t,
      customThemes: () => themes,
      addCustomTheme: (theme: ThemeDefinition) => {
        themes[theme.id] = theme;
      },
      startThemePreview: (id: string) => previews.push(id),
      notify: (notice: ImportNotice) => notices.push(notice),
    };
    return { themes, notices, previews, deps };
  }
  const file = (text: string) => new Blob([text], { type: 'application/json' });
  const complete = {
    ...minimal,
    color: { bg: '#0e0e18', text: '#f0ede7', accent: '#d4a847', panel: '#15151f' },
    shape: { button: 'pill' },
    typography: { fonts: { serif: 'Georgia, serif' } },
    motion: { easing: 'linear' },
    scrollbar: { style: 'thin' },
    canvas: { grid: { gap: 24 } },
    icons: { weight: 'bold' },
  };

  // [which file, its text, the notice title, its description]
  const refusals: [string, string | Blob, string, string | undefined][] = [
    ['huge', file(`{"pad":"${'x'.repeat(1_000_001)}"}`), 'Theme file is too large (max 1 MB).', undefined],
    ['empty', file('  \n'), 'That file does not look like a theme.', undefined],
    ['binary garbage', file('\u0000\u0001PNG\u001a rest'), 'That file does not look like a theme.', undefined],
    ['text that is not JSON', file('body { color: red }'), "❌ Couldn't read this file — it isn't valid theme JSON.", undefined],
    ['hostile', file(JSON.stringify(withColors({ bg: '#000;background:url(https://evil.example/)' }))), "❌ A color value in this theme isn't safe to use.", 'Problem near: color.bg'],
    ['with an unknown field', file(JSON.stringify({ ...minimal, onload: 'x' })), "❌ This file has unknown fields the app doesn't understand.", 'Problem near: onload'],
    ['extending a theme that is not here', file(JSON.stringify({ ...minimal, extends: 'user:gone' })), 'Could not import theme', 'Missing base theme "user:gone" for "user:night-owl"'],
  ];

  it.each(refusals)('refuses a %s file, says why, and keeps nothing', async (_which, blob, title, description) => {
    const { themes, notices, previews, deps } = harness();
    const result = await importThemeFile(typeof blob === 'string' ? file(blob) : blob, deps);
    expect(result.ok).toBe(false);
    expect(notices).toEqual([{ tone: 'error', title, ...(description ? { description } : {}) }]);
    expect(themes).toEqual({});
    expect(previews).toEqual([]);
  });

  it('stores and previews a complete, readable theme with a success notice', async () => {
    const { themes, notices, previews, deps } = harness();
    const result = await importThemeFile(file(JSON.stringify(complete)), deps);
    expect(result).toMatchObject({ ok: true, id: 'user:night-owl', clamped: false });
    expect(themes['user:night-owl'].color?.text).toBe('#f0ede7');
    expect(previews).toEqual(['user:night-owl']);
    expect(notices).toEqual([
      { tone: 'success', title: '✅ Looks good — fonts, shapes, and colors check out.', description: 'Contrast: AAA — Night Owl' },
    ]);
  });

  it('fills the gaps of a minimal file from the default theme and names them', async () => {
    const { notices, deps } = harness();
    await importThemeFile(file(JSON.stringify(minimal)), deps);
    expect(notices[0]).toMatchObject({
      tone: 'warning',
      title: '⚠️ Loaded, but filled 7 gaps from the default theme.',
      description: 'Filled from default: colors, shapes, fonts, motion, scrollbars, canvas, icons — Contrast: AAA — Night Owl',
    });
  });

  it('nudges faint text to a readable colour, and "Use original anyway" keeps the file as it was', async () => {
    const { themes, notices, previews, deps } = harness();
    const faint = { ...complete, color: { ...complete.color, text: '#777777', bg: '#888888' } };
    const result = await importThemeFile(file(JSON.stringify(faint)), deps);
    expect(result).toMatchObject({ ok: true, clamped: true, report: { badge: 'Low', textClamped: '#000000' } });
    expect(themes['user:night-owl'].color?.text).toBe('#000000');
    expect(notices[0]).toMatchObject({
      tone: 'warning',
      title: '⚠️ Looks good — fonts, shapes, and colors check out.',
      description: 'Contrast: Low — Text was hard to read — we nudged it to a safe level. — Night Owl',
      action: { label: 'Use original anyway' },
    });
    notices[0].action!.onClick();
    expect(themes['user:night-owl'].color?.text).toBe('#777777');
    expect(previews).toEqual(['user:night-owl', 'user:night-owl']);
  });

  it('stores the same file imported twice as a copy', async () => {
    const { themes, deps } = harness();
    await importThemeFile(file(JSON.stringify(complete)), deps);
    await importThemeFile(file(JSON.stringify(complete)), deps);
    expect(Object.keys(themes)).toEqual(['user:night-owl', 'user:night-owl-copy']);
    expect(themes['user:night-owl-copy'].name).toBe('Night Owl (copy)');
  });

  it('takes a theme extending one of the writer’s own', async () => {
    const { themes, deps } = harness({ 'user:base': { ...minimal, id: 'user:base', name: 'Base', color: { bg: '#fbf8f0', text: '#1f1c18' } } });
    const result = await importThemeFile(file(JSON.stringify({ ...minimal, id: 'child', extends: 'user:base' })), deps);
    expect(result).toMatchObject({ ok: true, id: 'user:child', report: { bg: '#fbf8f0', text: '#1f1c18' } });
    expect(themes['user:child'].extends).toBe('user:base');
  });
});
