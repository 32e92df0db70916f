// Every kit control on one page, for looking at themes and for browser tests.
import { Bell, Plus, Search, Settings, Star } from 'lucide-react';
import { useRef, useState, type ReactNode } from 'react';
import { Button } from '../kit/Button';
import { Chip } from '../kit/Chip';
import { Dropdown } from '../kit/Dropdown';
import { EmptyState } from '../kit/EmptyState';
import { IconButton } from '../kit/IconButton';
import { Modal } from '../kit/Modal';
import { ProgressBar } from '../kit/ProgressBar';
import { Select } from '../kit/Select';
import { Tabs } from '../kit/Tabs';
import { TextInput } from '../kit/TextInput';
import { Toggle } from '../kit/Toggle';
import { Card, Skeleton, Textarea } from './parts';

const GALLERY_RULES = `.qs-gallery{min-height:100vh;padding:24px;font-family:var(--qs-sans);color:var(--qs-text);background:var(--qs-bg);overflow:auto;}.qs-gallery>h1{font:var(--h1);margin-bottom:16px;}.qs-gallery__section{margin:0 0 28px;}.qs-gallery__section-title{font-size:13px;text-transform:uppercase;opacity:.6;letter-spacing:.08em;margin-bottom:10px;}.qs-gallery__row{display:flex;flex-wrap:wrap;gap:12px;align-items:center;}`;

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="qs-gallery__section">
      <h2 className="qs-gallery__section-title">{title}</h2>
      <div className="qs-gallery__row">{children}</div>
    </section>
  );
}

const noop = () => {};

function OverlaySections() {
  const anchorRef = useRef<HTMLButtonElement | null>(null);
  const [menuOpen, setMenuOpen] = useState(true);
  const [modalOpen, setModalOpen] = useState(true);
  return (
    <>
      <Section title="Dropdown (open)">
        <Button ref={anchorRef} onClick={() => setMenuOpen((o) => !o)}>
          Open menu
        </Button>
        <Dropdown open={menuOpen} onOpenChange={setMenuOpen} anchorRef={anchorRef} closeOnSelect={false}>
          {['Rename', 'Duplicate', 'Delete'].map((item) => (
            <button key={item} type="button" role="menuitem" className="qs-select__option">
              {item}
            </button>
          ))}
        </Dropdown>
      </Section>
      <Modal isOpen={modalOpen} onClose={() => setModalOpen(false)} title="Sample modal" style={{ maxWidth: 520 }}>
        <Modal.Body>A dialog from the kit, drawn by the current theme.</Modal.Body>
        <Modal.Footer>
          <Button variant="ghost" onClick={() => setModalOpen(false)}>
            Cancel
          </Button>
          <Button variant="primary" onClick={() => setModalOpen(false)}>
            Save
          </Button>
        </Modal.Footer>
      </Modal>
    </>
  );
}

export function UiGallery({ overlays = false }: { overlays?: boolean }) {
  const [toggle, setToggle] = useState(true);
  const [toggleOff, setToggleOff] = useState(false);
  const [tab, setTab] = useState('write');
  const [choice, setChoice] = useState('a');
  const [chip, setChip] = useState(true);

  return (
    <div className="qs-gallery" data-testid="ui-gallery">
      <style>{GALLERY_RULES}</style>
      <h1>UI Primitives Gallery</h1>
      <Section title="Button variants">
        <Button variant="primary">Primary</Button>
        <Button variant="secondary">Secondary</Button>
        <Button variant="ghost">Ghost</Button>
        <Button variant="danger">Danger</Button>
        <Button variant="primary" disabled>
          Disabled
        </Button>
      </Section>
      <Section title="Button sizes">
        <Button size="sm">Small</Button>
        <Button size="md">Medium</Button>
        <Button size="lg" icon={<Plus size={18} />}>
          Large
        </Button>
      </Section>
      <Section title="IconButton">
        <IconButton icon={<Search size={18} />} label="Search" variant="primary" />
        <IconButton icon={<Settings size={18} />} label="Settings" variant="secondary" />
        <IconButton icon={<Bell size={18} />} label="Notifications" variant="ghost" />
        <IconButton icon={<Star size={18} />} label="Remove" variant="danger" />
        <IconButton icon={<Star size={18} />} label="Starred" active />
        <IconButton icon={<Star size={18} />} label="Unavailable" disabled />
      </Section>
      <Section title="Chip">
        <Chip>Default</Chip>
        <Chip active={chip} onClick={() => setChip((c) => !c)} aria-pressed={chip}>
          Active
        </Chip>
        <Chip icon="flame">With icon</Chip>
      </Section>
      <Section title="Tabs">
        <Tabs
          style={{ minWidth: 320 }}
          value={tab}
          onChange={setTab}
          items={[
            { key: 'write', label: 'Write', icon: 'pen' },
            { key: 'plan', label: 'Plan', icon: 'board', badge: 3 },
            { key: 'review', label: 'Review', icon: 'comment' },
          ]}
        />
      </Section>
      <Section title="Toggle">
        <Toggle checked={toggle} onChange={setToggle} label="Toggle on" />
        <Toggle checked={toggleOff} onChange={setToggleOff} label="Toggle off" />
        <Toggle checked={false} onChange={noop} label="Toggle disabled" disabled />
      </Section>
      <Section title="Input / Textarea">
        <div style={{ display: 'grid', gap: 12, width: 'min(100%, 420px)' }}>
          <TextInput placeholder="Outlined" aria-label="Outlined" icon={<Search size={16} />} />
          <TextInput placeholder="Filled" aria-label="Filled" variant="filled" />
          <TextInput placeholder="With error" aria-label="With error" errorText="Something is wrong" />
          <Textarea placeholder="Three rows" aria-label="Text area" rows={3} />
        </div>
      </Section>
      <Section title="Select">
        <div style={{ width: 240 }}>
          <Select
            label="Sample select"
            value={choice}
            onChange={setChoice}
            options={[
              { value: 'a', label: 'Option A' },
              { value: 'b', label: 'Option B' },
              { value: 'c', label: 'Option C' },
            ]}
          />
        </div>
      </Section>
      <Section title="Card">
        <Card style={{ width: 'min(100%, 360px)' }}>
          <Card.Header>Card header</Card.Header>
          <Card.Body>Body text of a card.</Card.Body>
          <Card.Footer>
            <Button size="sm" variant="primary">
              Confirm
            </Button>
          </Card.Footer>
        </Card>
      </Section>
      <Section title="ProgressBar">
        <div style={{ display: 'grid', gap: 12, width: 'min(100%, 360px)' }}>
          <ProgressBar value={30} label="30 percent" />
          <ProgressBar value={70} label="70 percent" />
        </div>
      </Section>
      <Section title="Skeleton">
        <div style={{ width: 'min(100%, 360px)' }}>
          <Skeleton count={3} />
        </div>
      </Section>
      <Section title="EmptyState">
        <EmptyState
          title="Nothing here yet"
          body="Start something and it will show up here."
          primaryCta={{ label: 'Create one', onClick: noop }}
          secondaryCta={{ label: 'Learn more', onClick: noop }}
        />
      </Section>
      {overlays ? <OverlaySections /> : null}
    </div>
  );
}

export function galleryWantsOverlays(hash: string): boolean {
  return hash.includes('overlays');
}
