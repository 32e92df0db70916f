import { useId, useRef, useState, type HTMLAttributes } from 'react';
import { Dropdown } from './Dropdown';
import { cx } from './cx';

export interface SelectOption {
  value: string;
  label: string;
}

export interface SelectProps extends Omit<HTMLAttributes<HTMLDivElement>, 'onChange'> {
  value: string;
  options: readonly SelectOption[];
  onChange: (value: string) => void;
  label?: string;
  disabled?: boolean;
  placeholder?: string;
}

export function Select({ value, options, onChange, label, disabled = false, placeholder = '', className, ...rest }: SelectProps) {
  const [open, setOpen] = useState(false);
  const triggerRef = useRef<HTMLButtonElement | null>(null);
  const listId = `qs-select-${useId()}`;
  const selected = options.find((o) => o.value === value);

  return (
    <div className={cx('qs-select', className)} {...rest}>
      <button
        ref={triggerRef}
        type="button"
        className="qs-select__trigger"
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={listId}
        aria-label={label}
        disabled={disabled}
        onClick={() => setOpen((o) => !o)}
      >
        <span className="qs-select__value">{selected ? selected.label : placeholder}</span>
        <span className="qs-select__chevron" aria-hidden="true" />
      </button>
      <Dropdown open={open} onOpenChange={setOpen} anchorRef={triggerRef} matchTriggerWidth>
        <div id={listId} role="listbox" aria-label={label} className="qs-select__list">
          {options.map((option) => (
            <button
              key={option.value}
              type="button"
              role="option"
              aria-selected={option.value === value}
              className={cx('qs-select__option', option.value === value && 'is-selected')}
              onClick={() => {
                onChange(option.value);
                setOpen(false);
              }}
            >
              {option.label}
            </button>
          ))}
        </div>
      </Dropdown>
    </div>
  );
}
