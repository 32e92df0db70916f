import { readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { sourceFiles } from '../../tests/sourceFiles';

// The sheet is read as text: jsdom drops custom properties it cannot parse,
// and what matters here is exactly what ships.
const SHEET = readFileSync(join(__dirname, 'tokens.css'), 'utf8');

type Block = Array<[name: string, value: string]>;

function rootBlocks(css: string): Block[] {
  const withoutComments = css.replace(/\/\*[\s\S]*?\*\//g, '');
  return [...withoutComments.matchAll(/:root\s*\{([^}]*)\}/g)].map((m) =>
    [...m[1].matchAll(/(--[\w-]+)\s*:\s*([^;]*);/g)].map((d): [string, string] => [d[1], d[2].trim()]),
  );
}

const blocks = rootBlocks(SHEET);
const [first, second] = blocks;
const firstNames = first.map(([n]) => n);
/** The value that holds: later blocks win where a property repeats. */
const effective = new Map(blocks.flat());

describe('the token blocks of the main sheet', () => {
  it('has the three :root blocks, each naming a property once', () => {
    expect(blocks).toHaveLength(3);
    for (const block of blocks) expect(new Set(block.map(([n]) => n)).size).toBe(block.length);
  });

  it('declares the named members of the families', () => {
    const named = [
      '--qs-text --qs-text-alt --qs-text-meta --qs-muted --qs-text-primary --qs-text-secondary --qs-text-muted',
      '--qs-text-xs --qs-text-sm --qs-text-base --qs-text-md --qs-text-lg --qs-text-xl --qs-text-2xl --qs-text-3xl --qs-text-4xl',
      '--qs-gold-soft-75 --qs-sage-alt --qs-amber-rgb --qs-danger-bg-08 --qs-sky-border-35 --qs-accent-gold --qs-accent-gold-2',
      '--qs-semantic-success --qs-semantic-error --qs-semantic-warning --qs-semantic-warning-rgb --qs-semantic-info',
      '--qs-border-gold-18 --qs-border-gold-25 --qs-border-gold-35 --qs-border-gold-45 --qs-border-gold-55 --qs-border-gold-70',
      '--qs-border-lime-20 --qs-border-lime-35 --qs-border-subtle --qs-scrim-deep --qs-lime-tint-15',
      '--qs-status-idea --qs-status-draft --qs-status-revision --qs-status-final --qs-status-done',
      '--qs-hatch --qs-resize-handle --qs-toggle-bg --qs-empty-state-gap --qs-save-status-color --qs-calendar-today',
      '--qs-nav-tab-disabled-opacity --qs-on-gold-wizard --qs-shadow-black-40 --qs-settings-nav-bg',
      '--qs-elev-ring --qs-elev-float --qs-elev-float-sm --qs-elev-toast --qs-elev-fab --qs-elev-gold --qs-elev-zoom --qs-elev-grab',
      '--h1 --h2 --h3 --h4 --body --prose --small --eyebrow --label --code --font-display --font-ui --font-code',
      '--qs-t-fast --qs-t-base --qs-t-slow --qs-motion-reduced',
      // a default for every property the theme engine writes
      '--qs-color-warning --qs-border-width --qs-border-style --qs-icon-set --qs-icon-weight --qs-icon-stroke',
      '--qs-canvas-edge-style --qs-canvas-edge-width --qs-canvas-edge-color --qs-canvas-edge-dash',
      '--qs-canvas-node-radius --qs-canvas-node-border-width --qs-canvas-node-fill',
      '--qs-canvas-grid-color --qs-canvas-grid-gap --qs-canvas-grid-variant',
      // named by the features that read them
      '--qs-canvas-node-bg --qs-canvas-picker-fill --qs-canvas-picker-stroke --qs-canvas-minimap-mask --qs-chart-area-fill-top',
      '--qs-question-tint-10 --qs-question-tint-15 --qs-border',
    ].flatMap((line) => line.split(' '));
    expect(named.filter((n) => !firstNames.includes(n))).toEqual([]);
  });

  it('holds every value the design fixes', () => {
    const fixed: Record<string, string> = {
      '--color-accent': 'var(--qs-gold)',
      '--color-accent-light': 'var(--qs-gold2)',
      '--color-positive': 'var(--qs-sage)',
      '--color-info': 'var(--qs-blue)',
      '--color-danger': 'var(--qs-rust)',
      '--color-success': 'var(--qs-lime)',
      '--qs-bg': '#0e0e18',
      '--qs-bg2': '#121522',
      '--qs-bg-start': '#111321',
      '--qs-bg-end': '#0a0b13',
      '--qs-bg-opaque-95': '#0e0e18f2',
      '--qs-bg-base': 'var(--qs-bg)',
      '--qs-bg-card': 'var(--qs-bg2)',
      '--qs-bg-surface': 'var(--qs-bg-start)',
      '--qs-panel': '#11131ddb',
      '--qs-panel2': '#0b0d15f0',
      '--qs-panel-wizard': '#111320',
      '--qs-panel2-wizard': '#1a1a2e',
      '--qs-line': '#ffffff12',
      '--qs-grid-line': '#ffffff02',
      '--qs-text': '#f0ede7',
      '--qs-text-alt': '#c9cddb',
      '--qs-text-meta': '#b0b4c4',
      '--qs-muted': '#8d91a3',
      '--qs-text-xs': '.65rem',
      '--qs-text-sm': '.78rem',
      '--qs-text-base': '1rem',
      '--qs-text-md': '1.1rem',
      '--qs-text-lg': '1.2rem',
      '--qs-text-xl': '1.4rem',
      '--qs-text-2xl': '1.55rem',
      '--qs-text-3xl': '1.9rem',
      '--qs-text-4xl': 'clamp(2rem, 2vw + 1.1rem, 2.4rem)',
      '--qs-gold': '#d4a847',
      '--qs-gold2': '#e3be6d',
      '--qs-sage': '#4a7c6f',
      '--qs-sage-alt': '#79c3b2',
      '--qs-blue': '#47658f',
      '--qs-rust': '#8b503b',
      '--qs-rust-alt': '#bc735a',
      '--qs-rust-text': '#e2b4a5',
      '--qs-lime': '#7fb66a',
      '--qs-amber': '#e0913a',
      '--qs-amber-rgb': '224, 145, 58',
      '--qs-danger-soft': '#e57373',
      '--qs-danger-solid': '#e5484d',
      '--qs-accent-purple': '#6f5bd0',
      '--qs-accent-blue': '#6593c4',
      '--qs-semantic-success': 'var(--qs-lime)',
      '--qs-semantic-error': 'var(--qs-rust)',
      '--qs-semantic-warning': 'var(--qs-amber)',
      '--qs-semantic-info': 'var(--qs-blue)',
      '--qs-glow-gold': '#d4a8471f',
      '--qs-border-08': '#ffffff14',
      '--qs-border-12': '#ffffff1f',
      '--qs-border-subtle': 'var(--qs-line)',
      '--qs-overlay-scrim': '#00000059',
      '--qs-overlay-light': '#ffffff08',
      '--qs-overlay-hover': '#ffffff17',
      '--qs-backdrop-scrim': '#00000080',
      '--qs-backdrop-heavy': '#000000b8',
      '--qs-kbd-bg': '#ffffff1a',
      '--qs-status': '#6d7283',
      '--qs-status-edits': '#c0392b',
      '--qs-status-idea': 'var(--qs-blue)',
      '--qs-status-draft': 'var(--qs-gold)',
      '--qs-status-final': 'var(--qs-lime)',
      '--qs-status-done': 'var(--qs-lime)',
      '--qs-cat-default': '#6baed6',
      '--qs-cat-plot': '#e8a33d',
      '--qs-cat-style': 'var(--qs-cat-default)',
      '--qs-cat-factcheck': '#e55934',
      '--qs-cat-dialogue': '#8fbf73',
      '--qs-cat-continuity': '#b084cc',
      '--qs-cat-default-tint': '#6baed61a',
      '--qs-cat-plot-tint': '#e8a33d1a',
      '--qs-cat-factcheck-tint': '#e559341a',
      '--qs-cat-dialogue-tint': '#8fbf731a',
      '--qs-cat-continuity-tint': '#b084cc1a',
      '--qs-mood-default': '#64748b',
      '--qs-mood-tense': '#ef4444',
      '--qs-mood-hopeful': '#10b981',
      '--qs-mood-romantic': '#ec4899',
      '--qs-mood-melancholic': '#8b5cf6',
      '--qs-mood-mysterious': '#6366f1',
      '--qs-mood-triumphant': '#f59e0b',
      '--qs-mood-foreboding': '#dc2626',
      '--qs-mood-intimate': '#f472b6',
      '--qs-mood-desperate': '#b45309',
      '--qs-mood-action-packed': '#f97316',
      '--qs-mood-confrontational': '#e11d48',
      '--qs-mood-revelatory': '#0ea5e9',
      '--qs-mood-eerie': '#7c3aed',
      '--qs-mood-comedic': '#84cc16',
      '--qs-mood-reflective': '#94a3b8',
      '--qs-mood-surreal': '#a78bfa',
      '--qs-disabled-opacity': '1',
      '--qs-disabled-color': 'inherit',
      '--qs-disabled-bg': 'transparent',
      '--qs-nav-tab-disabled-opacity': '.45',
      '--qs-placeholder-color': 'var(--muted)',
      '--qs-placeholder-opacity': '.7',
      '--qs-scene-card-bg': 'transparent',
      '--qs-scene-card-border': 'transparent',
      '--qs-scene-card-hover': 'transparent',
      '--qs-scene-card-active': 'transparent',
      '--qs-empty-state-gap': '12px',
      '--qs-presence-av-fg': '#fff',
      '--qs-presence-av-shadow': '0 1px 3px #00000059',
      '--qs-presence-dot': '#34d399',
      '--qs-presence-pulse': '#34d39980',
      '--qs-brand-google-blue': '#4285f4',
      '--qs-brand-google-green': '#34a853',
      '--qs-brand-google-yellow': '#fbbc05',
      '--qs-brand-google-red': '#ea4335',
      '--qs-brand-ms-red': '#f25022',
      '--qs-brand-ms-green': '#7fba00',
      '--qs-brand-ms-blue': '#00a4ef',
      '--qs-brand-ms-yellow': '#ffb900',
      '--qs-on-gold': '#1a1408',
      '--qs-on-accent': '#0e0e18',
      '--qs-knob': '#fff',
      '--qs-elev-0': 'none',
      '--qs-elev-1': '0 2px 8px #0003',
      '--qs-elev-2': '0 22px 50px var(--qs-shadow-lg)',
      '--qs-elev-3': '0 32px 80px #00000073',
      '--qs-elev-inset': 'inset 0 0 0 1px #d4a8474d',
      '--qs-shadow-lg': '#00000054',
      '--qs-shadow-md': '#00000059',
      '--qs-serif': '"Playfair Display", Georgia, serif',
      '--qs-sans': '"DM Sans", "Segoe UI", sans-serif',
      '--qs-mono': '"DM Mono", Consolas, monospace',
      '--qs-lh-tight': '1.3',
      '--qs-lh-body': '1.5',
      '--qs-lh-prose': '1.9',
      '--qs-ls-eyebrow': '.18em',
      '--qs-ls-label': '.14em',
      '--qs-ls-mono': '.08em',
      '--qs-type-display': '700 56px/1.2 "Playfair Display", Georgia, serif',
      '--qs-type-heading-1': '700 32px/1.3 "Playfair Display", Georgia, serif',
      '--qs-type-heading-2': '600 24px/1.3 "Playfair Display", Georgia, serif',
      '--qs-type-heading-3': '600 18px/1.4 "DM Sans", "Segoe UI", sans-serif',
      '--qs-type-body': '400 16px/1.6 "DM Sans", "Segoe UI", sans-serif',
      '--qs-type-body-sm': '400 14px/1.6 "DM Sans", "Segoe UI", sans-serif',
      '--qs-type-caption': '500 12px/1.5 "DM Sans", "Segoe UI", sans-serif',
      '--qs-type-mono': '400 14px/1.5 "DM Mono", Consolas, monospace',
      '--qs-radius-sm': '8px',
      '--qs-radius-md': '12px',
      '--qs-radius-lg': '16px',
      '--qs-radius-full': '9999px',
      '--qs-motion-fast': '.12s',
      '--qs-motion-base': '.16s',
      '--qs-motion-slow': '.24s',
      '--qs-motion-ease': 'ease',
      '--qs-motion-reduced': 'respect',
      '--qs-focus-ring': '0 0 0 3px var(--qs-glow-gold)',
      '--qs-focus-visible-shadow': 'none',
      '--qs-scrollbar-width': '5px',
      '--qs-scrollbar-thumb': 'var(--qs-line)',
      '--qs-scrollbar-track': 'transparent',
      '--qs-scrollbar-radius': 'var(--qs-r-sm)',
      '--qs-scrollbar-style': 'thin',
    };
    const steps = (prefix: string, names: string[], values: string[]) =>
      names.forEach((n, i) => (fixed[`${prefix}${n}`] = values[i]));
    steps('--qs-sp-', ['1', '2', '3', '4', '5', '6', '7', '8', '9', '10', '11', '12'],
      ['4px', '8px', '10px', '12px', '14px', '16px', '18px', '20px', '24px', '28px', '32px', '40px']);
    steps('--qs-spacing-', ['xs', 'sm', 'md', 'lg', 'xl', '2xl', '3xl', 'xxl'],
      ['2px', '4px', '8px', '12px', '16px', '24px', '32px', '48px']);
    steps('--qs-r-', ['xs', 'sm', 'md', 'tab', 'input', 'card', 'lg', 'xl', 'pill'],
      ['4px', '6px', '10px', '12px', '14px', '18px', '20px', '28px', '999px']);

    const inFirst = new Map(first);
    const wrong = Object.entries(fixed).filter(([name, value]) => inFirst.get(name) !== value);
    expect(wrong.map(([name]) => [name, inFirst.get(name)])).toEqual([]);
  });

  it('gives the cover presets as 135-degree three-stop gradients', () => {
    for (const [name, value] of first.filter(([n]) => n.startsWith('--qs-cover-'))) {
      expect(value, name).toMatch(/^linear-gradient\(135deg, #[0-9a-f]{6} 0%, #[0-9a-f]{6} \d+%, #[0-9a-f]{6} 100%\)$/);
    }
  });
});

describe('the later blocks', () => {
  it('aliases every legacy name to its --qs- counterpart', () => {
    const legacy = [
      'bg', 'bg-start', 'bg-end', 'panel', 'panel2', 'line', 'text', 'text-alt', 'muted', 'gold', 'gold2', 'sage',
      'sage-alt', 'blue', 'rust', 'rust-alt', 'rust-text', 'lime', 'glow-blue', 'glow-blue-strong', 'glow-gold',
      'glow-sage', 'glow-soft', 'shadow-lg', 'shadow-md', 'serif', 'sans', 'mono',
    ];
    const inSecond = new Map(second);
    expect(legacy.filter((n) => inSecond.get(`--${n}`) !== `var(--qs-${n})`)).toEqual([]);
    // the one alias without a same-named counterpart
    expect(inSecond.get('--glow-gold-strong')).toMatch(/^var\(--qs-glow-gold-\d+\)$/);
  });

  it.each([
    ['--qs-r-input', '7px'],
    ['--qs-status-revision', 'var(--qs-sage-alt)'],
    ['--qs-btn-secondary-bg', 'var(--qs-panel2)'],
    ['--qs-btn-secondary-border', 'var(--qs-line)'],
    ['--qs-btn-secondary-color', 'var(--text-alt)'],
    ['--qs-btn-secondary-hover', 'var(--qs-panel)'],
    ['--qs-btn-ghost-bg', 'transparent'],
    ['--qs-btn-ghost-color', 'var(--text-alt)'],
    ['--qs-btn-ghost-hover', 'var(--qs-panel2)'],
    ['--qs-toast-shadow', 'var(--qs-elev-3)'],
    ['--qs-ring-active', '0 0 0 2px var(--qs-gold)'],
    ['--qs-z-toast', '2200'],
    ['--safe-top', 'env(safe-area-inset-top, 0px)'],
    ['--safe-bottom', 'env(safe-area-inset-bottom, 0px)'],
    ['--mob-pad-top', 'max(var(--safe-top), 16px)'],
    ['--mob-pad-bottom', 'max(var(--safe-bottom), 12px)'],
    ['--mob-pad-x', 'max(var(--safe-left), 16px)'],
  ])('%s holds %s', (name, value) => {
    expect(effective.get(name)).toBe(value);
  });

  it('leaves no var() reference to a property the sheet does not declare', () => {
    // Outside references that are set at run time, not by the sheet.
    const setElsewhere = new Set(['--ripple-x', '--ripple-y']);
    const missing = [...effective.values()]
      .flatMap((value) => [...value.matchAll(/var\((--[\w-]+)/g)].map((m) => m[1]))
      .filter((name) => !effective.has(name) && !setElsewhere.has(name));
    expect([...new Set(missing)]).toEqual([]);
  });
});

describe('properties the program uses', () => {
  it('resolves every var() without a fallback to a property something declares', () => {
    const webRoot = join(__dirname, '..', '..');
    const files = ['account', 'data', 'platform', 'shell', 'ui', 'workspace'].flatMap((folder) => sourceFiles(join(webRoot, folder), { pattern: /\.(css|tsx?)$/, skipFolders: ['node_modules', 'tests', 'build'] }));
    const declared = new Set<string>();
    const used = new Map<string, string>();
    for (const file of files) {
      const text = readFileSync(file, 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');
      // Sheets and themes declare `--name:`; components set `'--name': value` or setProperty('--name').
      for (const m of text.matchAll(/(--[\w-]+)['"]?\s*:/g)) declared.add(m[1]);
      for (const m of text.matchAll(/setProperty\(\s*['"`](--[\w-]+)/g)) declared.add(m[1]);
      for (const m of text.matchAll(/var\((--[\w-]+)\s*\)/g)) if (!used.has(m[1])) used.set(m[1], relative(webRoot, file));
    }
    expect(used.size).toBeGreaterThan(100);
    expect([...used].filter(([name]) => !declared.has(name)).map(([name, file]) => `${file}: ${name}`)).toEqual([]);
  });
});
